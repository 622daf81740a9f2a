#pragma once

#include <QString>

namespace kinds {

// The texts a list print gives its layout: the title L_BT, the preview's title, and the headings L_CpMc
// and L_caizh, which name what the list holds. A plain value, apart from the list page frame, so that a
// table of window kinds carries its print's texts without the report engine.
struct ListTexts {
    QString title;
    QString previewCaption;
    QString nameHeading;
    QString materialHeading;
};

} // namespace kinds
