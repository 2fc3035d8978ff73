#pragma once

#include <string>
#include <string_view>

namespace engine {

// Korean texts built around a name carry both forms of a particle, as "{0}을(를)", "{0}(이)가" or "{0}와(과)",
// since the name is not known when the text is written. This picks the form the word before it takes: the one
// for a final consonant (을, 이, 은, 과, 으로, 아) when its last syllable has one, the other otherwise. Digits are
// read as Korean numbers and Latin letters by their usual sound; rich-text tags and closing quotes or brackets
// between the word and the particle are looked through. Texts without such a pair are returned unchanged.
std::string ResolveKoreanParticles(std::string_view text);

// Whether a text still holds both forms of a particle side by side, as "을(를)" or "(이)가".
bool HasUnresolvedKoreanParticle(std::string_view text);

}  // namespace engine
