#pragma once

// The local.xml files in tests/app/fixtures, each the same client settings
// as some editor or tool leaves them, with what turning safe download mode
// off makes of each: the file in fixtures/expected that is written, or
// nullptr when the file is refused as unreadable and left alone.
namespace wexlor::testing {

struct LocalXmlVariant {
  const char* file;
  const char* written;
};

inline constexpr LocalXmlVariant kLocalXmlVariants[] = {
    {"utf8_declared.xml", "chinese_safe_mode_off.xml"},
    {"utf8_standalone.xml", "chinese_safe_mode_off.xml"},
    {"utf8_single_quotes.xml", "chinese_safe_mode_off.xml"},
    {"utf8_without_hyphen.xml", "chinese_safe_mode_off.xml"},
    {"utf8_tab_before_value.xml", "chinese_safe_mode_off.xml"},
    {"utf8_undeclared.xml", "chinese_safe_mode_off.xml"},
    {"utf8_undeclared_encoding_value.xml", "encoding_value_safe_mode_off.xml"},
    {"utf8_bom.xml", "chinese_safe_mode_off.xml"},
    {"utf8_bom_undeclared.xml", "chinese_safe_mode_off.xml"},
    {"ascii_bom.xml", "ascii_safe_mode_off.xml"},
    {"gb2312.xml", "chinese_safe_mode_off.xml"},
    {"gbk.xml", "chinese_safe_mode_off.xml"},
    {"gb18030.xml", "chinese_safe_mode_off.xml"},
    {"latin1_ascii.xml", "ascii_safe_mode_off.xml"},

    {"utf8_undeclared_emoji.xml", nullptr},  // code page 936 has no emoji
    {"utf8_bom_under_gb2312.xml", nullptr},  // the mark and the declaration disagree
    {"gb18030_four_byte.xml", nullptr},
    {"latin1_cafe.xml", nullptr},
    {"shift_jis.xml", nullptr},
    {"utf16le_bom.xml", nullptr},
    // Found by the differential fuzzer: markup XML readers refuse or read
    // otherwise than the engine.
    {"hand_edited_end_tag.xml", nullptr},
    {"hand_edited_attribute_name.xml", nullptr},
    {"cdata_with_ampersand.xml", nullptr},
    // A CDATA section inside a value, which XML does not allow and lenient
    // readers take as text: its reference would be written in its place, or,
    // holding a quote, it hides where the value ends.
    {"cdata_in_attribute_undeclared_gbk.xml", nullptr},
    {"cdata_hides_a_quote.xml", nullptr},
};

}  // namespace wexlor::testing
