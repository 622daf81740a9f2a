#include "app/db/likepattern.h"

namespace db {
namespace {

// The character that begins at `at`, which moves past it.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0xC0)
        return lead;
    char32_t character = lead & (lead < 0xE0 ? 0x1F : lead < 0xF0 ? 0x0F : 0x07);
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        character = (character << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return character;
}

char32_t folded(char32_t character) {
    return character >= U'A' && character <= U'Z' ? character + (U'a' - U'A') : character;
}

} // namespace

// Matches from the left; on a mismatch the last "%" seen takes one more character of the value and the
// pattern resumes after it. That last "%" is enough to find any match there is.
bool likeMatches(std::string_view value, std::string_view pattern) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t v = 0;
    std::size_t p = 0;
    std::size_t afterWildcard = none;
    std::size_t resumeValue = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            afterWildcard = ++p;
            resumeValue = v;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t nextP = p;
            std::size_t nextV = v;
            const char32_t wanted = nextCharacter(pattern, nextP);
            const char32_t found = nextCharacter(value, nextV);
            if (wanted == U'_' || folded(wanted) == folded(found)) {
                p = nextP;
                v = nextV;
                continue;
            }
        }
        if (afterWildcard == none)
            return false;
        nextCharacter(value, resumeValue);
        v = resumeValue;
        p = afterWildcard;
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

} // namespace db
