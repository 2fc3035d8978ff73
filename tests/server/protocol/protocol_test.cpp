/*
 * Checks the protocol helpers directly, with no server or network: the typed form that tags a JSON
 * value with its kind, the parsing of bodies, the rules for names, and signed identity tokens. The
 * typed form is tested from both ends: ToTyped and FromTyped must undo one another, while
 * AppendTypedMembers, which starts from raw text, must agree with ToTypedRow on the parsed
 * document. The nesting test joins typed form and parser, since a stored value must survive being
 * wrapped in a rows answer and parsed again. The tests share no state, and the key file test is
 * the one that touches the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "protocol/identity_token.hpp"
#include "protocol/json_body.hpp"
#include "protocol/names.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"

using nlohmann::json;

TEST(ProtocolTypedValues, PlainValuesRoundTripThroughTypedForm) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: an integer rounded through a
    // double and back would come out as 9007199254740992 and fail the comparison.
    const json values[] = {
        "text",
        "",
        "한글",
        0,
        -7,
        9007199254740993LL,
        1.5,
        -0.25,
        true,
        false,
        nullptr,
        json::array({1, "a", json::array({2})}),
        json({{"k", {{"n", 3}}}, {"s", "v"}}),
    };
    for (const auto& v : values) {
        auto back = protocol::FromTyped(protocol::ToTyped(v));
        ASSERT_TRUE(back) << v.dump();
        EXPECT_EQ(*back, v) << v.dump();
    }
    EXPECT_EQ(protocol::ToTyped(120), json({{"N", "120"}}));
    // A whole double is written without its fraction, so the typed form does not tell 3.0 from 3.
    EXPECT_EQ(protocol::ToTyped(3.0), json({{"N", "3"}}));
    EXPECT_EQ(protocol::ToTyped("x"), json({{"S", "x"}}));
}

TEST(ProtocolTypedValues, TypedTextOfStoredColumnsIsTheTypedRowOfTheirDocument) {
    // Texts as the service stores them (one dump) and as another writer may have spaced them.
    const std::string texts[] = {
        R"({})",
        R"({"Level":7,"saveData":"ssss"})",
        R"({ "a" : -0 , "b":[ 1, 2.5, "x", [], {} ], "c" : { "d" : null, "e": true, "f": false } })",
        R"({"big":123456789012345678901,"edge":9223372036854775807,"neg":-9223372036854775808,"u":18446744073709551615})",
        R"({"whole":3.0,"exp":1e2,"frac":-0.125,"tiny":5e-324,"long":0.30000000000000004})",
        R"({"esc":"q\"b\\s\/\b\f\n\r\t\u0001\u00e9\ud83d\ude00","han":"한글 🙂"})",
        R"({"nested":{"l":[[[{"m":[true]}]]]}})",
    };
    // Integers past the signed 64-bit range, which ParseBody refuses, are accepted here. Numbers
    // are text in the typed form, so "1e2" or "big" must be spelled exactly as the route through
    // the parser spells it.
    for (const auto& text : texts) {
        // The text already in the buffer shows that members are appended after it and do not
        // overwrite it.
        std::string out = "prefix";
        ASSERT_TRUE(protocol::AppendTypedMembers(text, out)) << text;
        ASSERT_EQ(out.substr(0, 6), "prefix");
        // The output carries no braces of its own, which lets a caller add further members to the
        // same object; an empty document therefore appends nothing.
        const json typed = json::parse("{" + out.substr(6) + "}");
        EXPECT_EQ(typed, protocol::ToTypedRow(json::parse(text))) << text;
    }
    // Members that `skip` names are left out, wherever they stand.
    std::string out;
    // The skipped array holds an object, so skipping has to pass over a whole nested value. The
    // commas must also come out right when the first and last members are dropped, or the parse
    // below fails.
    ASSERT_TRUE(protocol::AppendTypedMembers(R"({"inDate":[1,{"x":2}],"keep":1,"drop":"y"})", out,
                                             [](std::string_view name) { return name == "inDate" || name == "drop"; }));
    EXPECT_EQ(json::parse("{" + out + "}"), json({{"keep", {{"N", "1"}}}}));
    // Anything that is not a well-formed object of valid UTF-8 appends nothing.
    const std::string bad[] = {"",
                               "[]",
                               "5",
                               R"({"a":1)",
                               R"({"a":1,})",
                               R"({"a" 1})",
                               R"({"a":01})",
                               R"({"a":1.})",
                               R"({"a":tru})",
                               R"({"a":"\x"})",
                               R"({"a":"b)",
                               "{\"a\":\"\x01\"}",
                               "{\"a\":\"\xc3\"}",
                               "{\"a\":\"\xed\xa0\x80\"}",
                               R"({"a":1} x)",
                               R"({a:1})"};
    for (const auto& text : bad) {
        // Some faults show up late: in {"a":1} x the member is complete before the stray x is met.
        // The buffer must still come back as it was, with no half-written members.
        std::string kept = "kept";
        EXPECT_FALSE(protocol::AppendTypedMembers(text, kept)) << text;
        EXPECT_EQ(kept, "kept") << text;
    }
}

// The readers report an unusable value as an empty result and do not throw, so a caller handles a
// missing column and a damaged one in the same way.
TEST(ProtocolTypedValues, ReadersTreatMalformedValuesAsAbsent) {
    json row = {{"ok", {{"N", "42"}}},           {"frac", {{"N", "2.5"}}},   {"whole", {{"N", "3.0"}}},
                {"big", {{"N", "99999999999"}}}, {"inf", {{"N", "inf"}}},    {"nan", {{"N", "nan"}}},
                {"huge", {{"N", "1e999"}}},      {"text", {{"N", "12abc"}}}, {"numberNotText", {{"N", 5}}},
                {"wrongType", {{"S", "5"}}},     {"notObject", 5},           {"s", {{"S", "hi"}}}};
    EXPECT_EQ(protocol::ReadInt64(row, "ok"), 42);
    EXPECT_EQ(protocol::ReadInt32(row, "ok"), 42);
    // "3.0" counts as an integer because its value is whole; "2.5" is refused and not rounded.
    EXPECT_EQ(protocol::ReadInt64(row, "whole"), 3);
    EXPECT_FALSE(protocol::ReadInt64(row, "frac"));
    EXPECT_EQ(protocol::ReadDouble(row, "frac"), 2.5);
    EXPECT_EQ(protocol::ReadInt64(row, "big"), 99999999999LL);
    // 99999999999 is above the 32-bit maximum of 2147483647, so the narrow reader gives nothing
    // where a plain cast would give a wrong number.
    EXPECT_FALSE(protocol::ReadInt32(row, "big"));
    // "1e999" is beyond the range of a double, "12abc" has a number only at its start, and
    // numberNotText holds a bare JSON 5 where the typed form needs text.
    for (const char* key : {"inf", "nan", "huge", "text", "numberNotText", "wrongType", "notObject", "missing"}) {
        EXPECT_FALSE(protocol::ReadInt64(row, key)) << key;
        EXPECT_FALSE(protocol::ReadDouble(row, key)) << key;
    }
    EXPECT_EQ(protocol::ReadS(row, "s"), "hi");
    EXPECT_FALSE(protocol::ReadS(row, "ok"));
    EXPECT_FALSE(protocol::ReadS(json::array(), "s"));
    EXPECT_FALSE(protocol::FromTyped(json({{"N", "abc"}})));
    // A typed value has one tag: with both S and N present there is no telling which one holds.
    EXPECT_FALSE(protocol::FromTyped(json({{"S", "a"}, {"N", "1"}})));
    EXPECT_FALSE(protocol::FromTyped(json({{"Q", "a"}})));
}

TEST(ProtocolBodies, ParseRefusesNonFiniteAndDeepDocuments) {
    EXPECT_TRUE(protocol::ParseBody(R"({"a":[1,2.5,"x"]})").Ok());
    EXPECT_EQ(protocol::ParseBody(R"({"a":1e999})").problem, protocol::BodyProblem::NonFinite);
    EXPECT_EQ(protocol::ParseBody(R"({"a":)").problem, protocol::BodyProblem::Malformed);
    // The brackets are balanced, so depth is the one thing wrong with this text and the answer
    // cannot be Malformed.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    EXPECT_EQ(protocol::ParseBody(deep).problem, protocol::BodyProblem::TooDeep);
    // JSON text has no spelling for NaN, so this value is built in memory and given to the number
    // check without parsing.
    json nan = {{"a", std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_FALSE(protocol::AllNumbersFinite(nan));
}

TEST(ProtocolBodies, BracketsInsideTextsDoNotCountAsNesting) {
    const std::string brackets(100, '[');
    // A depth count that lost track of quotes would go wrong here: the key has an escaped quote
    // before its brackets, "b" is a lone backslash, and the closing brackets in "c" would lower
    // the count.
    const std::string texts[] = {
        json{{"a", brackets}}.dump(),
        json{{"a\"[[", brackets + "\"" + brackets}, {"b", "\\"}, {"c", "]]]]"}}.dump(),
    };
    for (const auto& text : texts) {
        auto parsed = protocol::ParseBody(text);
        ASSERT_TRUE(parsed.Ok()) << text;
        EXPECT_EQ(parsed.value, json::parse(text)) << text;
    }
    // A text ending in an escaped backslash closes there: the brackets after it count.
    std::string deep = R"({"a":"\\","b":)" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_EQ(protocol::ParseBody(deep).problem, protocol::BodyProblem::TooDeep);
}

TEST(ProtocolBodies, IntegersBeyondSixtyFourBitsAreRefusedOtherNumbersKept) {
    struct Case {
        const char* text;
        protocol::BodyProblem problem;
    };
    // The range is that of signed 64-bit integers, so 18446744073709551615 is refused although it
    // fits an unsigned one. A fraction or an exponent makes the number a double, which is why 1e40
    // passes.
    const Case cases[] = {
        {R"({"a":1234567890123456789012345678901234567890})", protocol::BodyProblem::IntegerOutOfRange},
        {R"({"a":[-9223372036854775809]})", protocol::BodyProblem::IntegerOutOfRange},
        {R"({"a":18446744073709551615})", protocol::BodyProblem::IntegerOutOfRange},
        {R"({"a":9223372036854775807,"b":-9223372036854775808})", protocol::BodyProblem::None},
        {R"({"a":1e40,"b":1E40,"c":12345678901234567890123.0})", protocol::BodyProblem::None},
        {R"({"a":-4.5e300,"b":0.5})", protocol::BodyProblem::None},
    };
    for (const auto& c : cases) EXPECT_EQ(protocol::ParseBody(c.text).problem, c.problem) << c.text;
}

TEST(ProtocolBodies, DeepestStorableValueStillParsesInsideARowsAnswer) {
    // The service's refusal of deep values and the client's parser share one limit.
    auto nested = [](int levels) {
        json value = "x";
        // Arrays and objects alternate from the inside out: nested(2) is {"k":["x"]}.
        for (int i = 0; i < levels; ++i) value = i % 2 == 0 ? json::array({value}) : json{{"k", value}};
        return value;
    };
    auto answer = [](const json& plain) {
        return json{{"rows", json::array({json{{"c", protocol::ToTyped(plain)}}})}}.dump();
    };
    int deepest = 0;
    while (protocol::FitsRowAnswer(nested(deepest + 1))) ++deepest;
    // A container takes two levels in typed form, its tag object and itself, and the text inside
    // takes one: 30 levels make 61. The rows object, its array and the row add three, giving 64,
    // while 31 levels would give 66.
    EXPECT_EQ(deepest, 30);
    // The depth predicted from the plain value must equal the depth measured on the typed form, or
    // the service would store values that its answers cannot carry.
    EXPECT_EQ(protocol::TypedDepth(nested(deepest)), protocol::JsonDepth(protocol::ToTyped(nested(deepest))));
    auto parsed = protocol::ParseBody(answer(nested(deepest)));
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(protocol::FromTyped(parsed.value["rows"][0]["c"]), nested(deepest));
    EXPECT_EQ(protocol::ParseBody(answer(nested(deepest + 1))).problem, protocol::BodyProblem::TooDeep);
    EXPECT_TRUE(protocol::FitsRowAnswer(json::array()));
    EXPECT_EQ(protocol::TypedDepth(json::object()), 2);
}

TEST(ProtocolNames, NicknamesAreLettersOrDigitsUpTo18Units) {
    struct Case {
        std::string text;
        bool valid;
    };
    // Letters are not limited to ASCII, but the text must be valid UTF-8: a lone 0xFF byte is
    // refused like a space or a punctuation mark.
    const Case cases[] = {
        {"abc", true},
        {"용사", true},
        {"Ab12가", true},
        {std::string(18, 'z'), true},
        {std::string(19, 'z'), false},
        {"a b", false},
        {"a_b", false},
        {"a.b", false},
        {"", false},
        {"\xff", false},
        {"\xed\xa0\x80", false},  // an encoded surrogate
        {"<b>x</b>", false},
        {"Ünïcödé", true},
    };
    for (const auto& c : cases) EXPECT_EQ(protocol::IsValidNickname(c.text), c.valid) << c.text;
    // Length is counted in UTF-16 units, not bytes or characters: these two syllables are six
    // bytes and two units, and the single emoji below is a surrogate pair, so also two.
    EXPECT_EQ(protocol::Utf16Length("가나"), 2);
    EXPECT_EQ(protocol::Utf16Length("\xf0\x9f\x98\x80"), 2);
    EXPECT_TRUE(protocol::IsIdentifier("account_certy"));
    EXPECT_FALSE(protocol::IsIdentifier("1abc"));
    EXPECT_FALSE(protocol::IsIdentifier("a-b"));
    EXPECT_FALSE(protocol::IsIdentifier(std::string(65, 'a')));
}

TEST(ProtocolIdentity, TokensVerifyOnlyWithTheirKeyAndBeforeExpiry) {
    auto key = protocol::NewIdentityKeyHex();
    // The last claim is the expiry: the token holds at 150 and is refused at 201.
    protocol::IdentityClaims claims{"p1", "Player", 100, 200};
    auto token = protocol::SignIdentityToken(claims, key);
    ASSERT_FALSE(token.empty());
    auto ok = protocol::VerifyIdentityToken(token, key, 150);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->playerId, "p1");
    EXPECT_FALSE(protocol::VerifyIdentityToken(token, key, 201));
    EXPECT_FALSE(protocol::VerifyIdentityToken(token, protocol::NewIdentityKeyHex(), 150));
    std::string tampered = token;
    // The replacement depends on the character found there, so the changed token differs from the
    // signed one whatever it held.
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(protocol::VerifyIdentityToken(tampered, key, 150));
    // A key that cannot be used gives an empty token, so callers have to test for empty before
    // sending one.
    EXPECT_TRUE(protocol::SignIdentityToken(claims, "short").empty());
}

TEST(ProtocolIdentity, KeyFileIsCreatedPrivateAndReusedAfterwards) {
    // The process id keeps parallel runs apart. The directory is not made here, so the loader has
    // to create it along with the file.
    auto dir = std::filesystem::temp_directory_path() / ("tamer-key-" + std::to_string(::getpid()));
    auto file = dir / "identity.key";
    std::string error;
    auto first = protocol::LoadOrCreateIdentityKeyFile(file, error);
    ASSERT_TRUE(first) << error;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The key is written under another name first: nothing of that is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    auto second = protocol::LoadOrCreateIdentityKeyFile(file, error);
    EXPECT_EQ(second, first);
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // next load reads it.
    std::ofstream(file) << "not a key";
    // A damaged file is reported and not replaced by a new key, since tokens signed with the
    // earlier key would then stop verifying.
    EXPECT_FALSE(protocol::LoadOrCreateIdentityKeyFile(file, error));
    std::filesystem::remove_all(dir);
}
