#include "platform/ssml_translate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

TEST(SsmlTranslate, WhitelistAndEscaping) {
    struct Case {
        std::string markup;
        std::string ssml;
        std::optional<int> absmiddle;
    };
    const std::vector<Case> cases{
        {"<speak version=\"1.0\"><pitch absmiddle=\"0\">A &amp; B &lt;C&gt;</pitch></speak>",
         "<speak>A &amp; B &lt;C&gt;</speak>", 0},
        {"<speak version=\"1.0\"><pitch absmiddle=\"-7\">a<break time=\"250ms\"/>b</pitch></speak>",
         "<speak>a<break time=\"250ms\"/>b</speak>", -7},
        // an element that would run an outside program is dropped, its text kept
        {"<speak><audio src=\"x.wav\">fallback</audio></speak>", "<speak>fallback</speak>", std::nullopt},
        {"<speak><audio src='|rm -rf ~'/>x</speak>", "<speak>x</speak>", std::nullopt},
        // attribute values that are not plain numbers or keywords are dropped
        {"<break time=\"1s&quot; onload=&quot;x\"/>", "<speak><break/></speak>", std::nullopt},
        {"<prosody rate=\"fast\" volume=\"loud\" pitch=\"+10%\" foo=\"x\">t</prosody>",
         "<speak><prosody pitch=\"+10%\" rate=\"fast\" volume=\"loud\">t</prosody></speak>", std::nullopt},
        {"<sapi:prosody rate=\"fast\">t</sapi:prosody>", "<speak>t</speak>", std::nullopt},
        // the outermost pitch is the parameter; inner ones are dropped
        {"<pitch absmiddle=\"4\">a<pitch absmiddle=\"-9\">b</pitch></pitch>", "<speak>ab</speak>", 4},
        {"<pitch absmiddle=\"25\">x</pitch>", "<speak>x</speak>", 10},
        {"<pitch absmiddle=\"+3\">x</pitch>", "<speak>x</speak>", 3},
        {"<pitch absmiddle=\"abc\">x</pitch>", "<speak>x</speak>", std::nullopt},
        {"<?xml version=\"1.0\"?><!DOCTYPE speak><speak><!-- note -->hi</speak>", "<speak>hi</speak>", std::nullopt},
        {"<speak>1 < 2 > 0</speak>", "<speak>1 &lt; 2 &gt; 0</speak>", std::nullopt},
        {"<prosody rate=\"slow\"><emph>a</prosody>b</emph>", "<speak><prosody rate=\"slow\">a</prosody>b</speak>",
         std::nullopt},
        {"<prosody rate=\"slow\">unclosed", "<speak><prosody rate=\"slow\">unclosed</prosody></speak>", std::nullopt},
        {"<![CDATA[<b>&amp;]]>", "<speak>&lt;b&gt;&amp;amp;</speak>", std::nullopt},
        {"&#x41;&#66;&foo;&#0;", "<speak>AB&amp;foo;&amp;#0;</speak>", std::nullopt},
        {"<BREAK TIME=\"1s\"/>", "<speak><break time=\"1s\"/></speak>", std::nullopt},
        {"<voice name=\"x\"><say-as interpret-as=\"characters\">ab</say-as></voice>", "<speak>ab</speak>",
         std::nullopt},
        {"", "<speak></speak>", std::nullopt},
        {"<", "<speak>&lt;</speak>", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = translate_markup_to_ssml(c.markup);
        EXPECT_EQ(result.ssml, c.ssml) << c.markup;
        EXPECT_EQ(result.absmiddle, c.absmiddle) << c.markup;
    }
}

TEST(SsmlTranslate, EspeakPitchFromAbsoluteMiddle) {
    EXPECT_EQ(absmiddle_to_espeak_pitch(0), 50);
    EXPECT_EQ(absmiddle_to_espeak_pitch(10), 90);
    EXPECT_EQ(absmiddle_to_espeak_pitch(-10), 10);
    EXPECT_EQ(absmiddle_to_espeak_pitch(-5), 30);
    EXPECT_EQ(absmiddle_to_espeak_pitch(99), 90);
}

}  // namespace
}  // namespace tolvan
