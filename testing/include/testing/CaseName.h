#pragma once
// Names for the cases of a parameterised suite, so that a test list and a failure name the case
// instead of printing its bytes. A name is the case's index (unique whatever the text) and a text
// of the case's own, with every run of characters GoogleTest does not allow in a name made one '_'.
//
//   INSTANTIATE_TEST_SUITE_P(Forms, StrToIntAccepts, ::testing::Values(...),
//                            testing_support::NamedBy(&IntCase::text));
//   ... testing_support::PrintedName());          // numbers and texts as GoogleTest prints them
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace testing_support {

namespace case_name_detail {
constexpr std::size_t kTextLimit = 64;

template <typename Char>
bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

template <typename Char>
std::string Name(std::size_t index, std::basic_string_view<Char> text) {
    std::string name = std::to_string(index);
    bool gap = true;  // one '_' after the index, then one for each run of other characters
    const auto append = [&](const std::string& part) {
        if (gap) {
            name += '_';
            gap = false;
        }
        name += part;
    };
    for (std::size_t i = 0; i < text.size() && name.size() < kTextLimit; ++i) {
        const Char c = text[i];
        const bool digitNext = i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == '.');
        if (IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            append(std::string(1, static_cast<char>(c)));
        } else if (c == '.' && i > 0 && IsDigit(text[i - 1]) && digitNext) {
            append("p");  // 0.15 reads 0p15
        } else if (c == '-' && digitNext) {
            gap = true;
            append("minus");
        } else {
            gap = true;
        }
    }
    return name;
}
}  // namespace case_name_detail

// The name of case `index` described by `text`: narrow or wide text (a null one gives "null"), a
// number, or any value GoogleTest prints.
template <typename Text>
std::string CaseName(std::size_t index, const Text& text) {
    if constexpr (std::is_pointer_v<Text>) {
        if (text == nullptr) {
            return case_name_detail::Name(index, std::string_view("null"));
        }
    }
    if constexpr (std::is_floating_point_v<Text>) {
        std::ostringstream shortest;  // 0.1 rather than 0.10000000000000001
        shortest << text;
        return case_name_detail::Name(index, std::string_view(shortest.str()));
    } else if constexpr (std::is_convertible_v<const Text&, std::string_view>) {
        return case_name_detail::Name(index, std::string_view(text));
    } else if constexpr (std::is_convertible_v<const Text&, std::wstring_view>) {
        return case_name_detail::Name(index, std::wstring_view(text));
    } else {
        return case_name_detail::Name(index, std::string_view(::testing::PrintToString(text)));
    }
}

// A name generator that describes a case by one of its fields (a member pointer) or by what a
// function of the case returns.
template <typename Describe>
auto NamedBy(Describe describe) {
    return [describe](const auto& info) { return CaseName(info.index, std::invoke(describe, info.param)); };
}

// A name generator for cases that GoogleTest prints readably: numbers, texts, tuples of them.
struct PrintedName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(info.index, info.param);
    }
};

}  // namespace testing_support
