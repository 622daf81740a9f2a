#pragma once

namespace shell {

// A window that can be in the middle of an edit (a record window in its entry state). Before the
// process ends by the exit tools or the main window's close box, each open window implementing this is
// asked to cancel its edit, so that nothing half-entered is left behind in the database (a document
// taken out of the stock totals, say); and whatever copies, replaces or tidies the database waits until no
// window is editing.
class EditGuard {
public:
    virtual ~EditGuard() = default;
    virtual bool isEditing() const = 0;
    // Returns false when the edit could not be dropped; the process then stays up.
    virtual bool abandonEdit() = 0;
};

} // namespace shell
