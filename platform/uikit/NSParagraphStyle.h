#pragma once

enum class NSTextAlignment { left, center, right, justified, natural };
inline constexpr NSTextAlignment NSTextAlignmentLeft = NSTextAlignment::left;
inline constexpr NSTextAlignment NSTextAlignmentCenter = NSTextAlignment::center;
inline constexpr NSTextAlignment NSTextAlignmentRight = NSTextAlignment::right;
inline constexpr NSTextAlignment NSTextAlignmentJustified = NSTextAlignment::justified;
inline constexpr NSTextAlignment NSTextAlignmentNatural = NSTextAlignment::natural;

enum class NSLineBreakMode {
    byWordWrapping,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle,
};
inline constexpr NSLineBreakMode NSLineBreakByWordWrapping = NSLineBreakMode::byWordWrapping;
inline constexpr NSLineBreakMode NSLineBreakByCharWrapping = NSLineBreakMode::byCharWrapping;
inline constexpr NSLineBreakMode NSLineBreakByClipping = NSLineBreakMode::byClipping;
inline constexpr NSLineBreakMode NSLineBreakByTruncatingHead = NSLineBreakMode::byTruncatingHead;
inline constexpr NSLineBreakMode NSLineBreakByTruncatingTail = NSLineBreakMode::byTruncatingTail;
inline constexpr NSLineBreakMode NSLineBreakByTruncatingMiddle =
    NSLineBreakMode::byTruncatingMiddle;
