/*
 * Checks that a particle written as a pair, such as 을(를) or (이)가, is cut down to the form that
 * fits the word before it. The choice hangs on whether that word ends in a consonant.
 * ResolveKoreanParticles is tested directly, then through Format, which resolves pairs once the
 * arguments are in place. HasUnresolvedKoreanParticle finds pairs that are still raw.
 */
#include "engine/text/korean_particles.hpp"

#include <gtest/gtest.h>

#include "engine/text/format.hpp"

namespace engine {
namespace {

struct Case {
    const char* written;
    const char* shown;
};

TEST(KoreanParticles, TheFormFollowsTheLastSyllableOfTheWordBefore) {
    // Tags and quotation marks are passed over in the search for the last syllable but stay in the
    // output. Digits go by their Korean reading, and Latin words by their last letter: "Haneul"
    // ends in a consonant, "Bora" in a vowel.
    const Case cases[] = {
        {"슬라임을(를) 4마리", "슬라임을 4마리"},      // ㅁ
        {"마을 촌장와(과) 대화", "마을 촌장과 대화"},  // ㅇ
        {"붉은 늑대왕(이)가 나타났습니다", "붉은 늑대왕이 나타났습니다"},
        {"리나와(과) 대화", "리나와 대화"},  // no final
        {"고블린(이)가", "고블린이"},
        {"포션을(를) 사용했습니다", "포션을 사용했습니다"},
        {"스프라이트을(를)", "스프라이트를"},
        {"마을(으)로 이동", "마을로 이동"},  // ㄹ before 로 reads as a vowel
        {"던전(으)로", "던전으로"},
        {"바다(으)로", "바다로"},
        {"늑대(은)는", "늑대는"},
        {"왕은(는)", "왕은"},
        {"3을(를)", "3을"},  // 삼
        {"2을(를)", "2를"},  // 이
        {"Haneul을(를)", "Haneul을"},
        {"Bora을(를)", "Bora를"},
        {"<color=#FF0000>슬라임</color>을(를)", "<color=#FF0000>슬라임</color>을"},
        {"\"불꽃 슬라임\"을(를)", "\"불꽃 슬라임\"을"},
        {"no pair (here)", "no pair (here)"},
        {"(이)가", "가"},  // nothing before it: the form after a vowel
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveKoreanParticles(c.written), c.shown) << c.written;
}

TEST(KoreanParticles, TextsBuiltAroundANameComeOutResolved) {
    // The pair follows a placeholder here, so its form depends on the argument and cannot be
    // settled in the template.
    EXPECT_EQ(Format("{0}을(를) {1}마리 처치하세요", "슬라임", 4), "슬라임을 4마리 처치하세요");
    EXPECT_EQ(Format("{0}와(과) 대화", "마을 촌장"), "마을 촌장과 대화");
    EXPECT_EQ(Format("특수 몬스터 {0}(이)가 나타났습니다!", "붉은 늑대왕"), "특수 몬스터 붉은 늑대왕이 나타났습니다!");
    EXPECT_EQ(Format("{0}(이)가 나타났습니다!", "리나"), "리나가 나타났습니다!");
    // English texts and brackets that are not particles pass as they are.
    EXPECT_EQ(Format("Talk to {0} ({1})", "the elder", 2), "Talk to the elder (2)");
}

TEST(KoreanParticles, RawPairsAreFoundAndResolvedTextsAreNot) {
    for (const char* raw : {"슬라임을(를)", "늑대왕(이)가", "촌장와(과)", "마을(으)로", "늑대(은)는"})
        EXPECT_TRUE(HasUnresolvedKoreanParticle(raw)) << raw;
    // Brackets, digits and particles already resolved must not be reported.
    for (const char* clean : {"슬라임을", "Kill (3/10)", "상위 1%", "마을로 (2)"})
        EXPECT_FALSE(HasUnresolvedKoreanParticle(clean)) << clean;
}

}  // namespace
}  // namespace engine
