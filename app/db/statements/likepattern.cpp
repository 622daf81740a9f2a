#include "app/db/statements/likepattern.h"

namespace db {
namespace {

// Moves `at` past the character that begins there.
void skipCharacter(std::string_view text, std::size_t& at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
}

unsigned char folded(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b;
}

} // namespace

// Matches from the left; on a mismatch the last "%" seen takes one more character of the value and the
// pattern resumes after it. That last "%" is enough to find any match there is. Text is compared byte
// by byte: a character's first byte fixes its length, so equal bytes keep both at character boundaries,
// and the bytes of other than ASCII letters never fold.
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
        if (p < pattern.size() && pattern[p] == '_') {
            ++p;
            skipCharacter(value, v);
            continue;
        }
        if (p < pattern.size() && folded(pattern[p]) == folded(value[v])) {
            ++p;
            ++v;
            continue;
        }
        if (afterWildcard == none)
            return false;
        skipCharacter(value, resumeValue);
        v = resumeValue;
        p = afterWildcard;
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

} // namespace db
