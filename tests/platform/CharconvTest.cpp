// The number text of the portability layer. Natively the portable
// conversions (the ones the browser build runs) are held to the standard
// library on large tables of values and texts; everywhere, the layer's own
// conversions are held to texts the standard library was seen to write.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/compat/Charconv.h"

namespace {
using Format = std::chars_format;

// std::bit_cast, which the browser build's libc++ does not have yet.
template <class To, class From>
To BitCast(const From& from) {
    // memcpy copies as many bytes as To holds, so a smaller From would be read past its end and a
    // larger one cut short.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// One way of writing a number, by the layer's or the portable conversions.
enum class Form { Shortest, Fixed, Scientific, General, Scientific14, Fixed2 };

// Runs one writer over a stack buffer and makes a string of what it wrote. The writer puts no
// terminating zero, so the string is built from the range up to the returned end. A failed write
// becomes "<error>", which no number's text can equal. The longest text asked for here is a tiny
// value in fixed form, under 330 characters, so 512 leaves room.
template <class Write>
std::string Text(Write write) {
    char buffer[512];
    const auto [end, ec] = write(buffer, buffer + sizeof buffer);
    if (ec != std::errc()) return "<error>";
    return std::string(buffer, end);
}

// Writes a value in one form, by compat::portable when portable is true and by the layer's own
// ToChars otherwise. The tests call it both ways and compare the two strings.
std::string Written(double value, Form form, bool portable) {
    return Text([&](char* first, char* last) {
        using namespace compat;
        switch (form) {
            // The parameter named portable does not hide the namespace, as only namespaces and
            // types are looked up before "::".
            case Form::Shortest: return portable ? portable::ToChars(first, last, value) : ToChars(first, last, value);
            case Form::Fixed:
                return portable ? portable::ToChars(first, last, value, Format::fixed)
                                : ToChars(first, last, value, Format::fixed);
            case Form::Scientific:
                return portable ? portable::ToChars(first, last, value, Format::scientific)
                                : ToChars(first, last, value, Format::scientific);
            case Form::General:
                return portable ? portable::ToChars(first, last, value, Format::general)
                                : ToChars(first, last, value, Format::general);
            case Form::Scientific14:
                return portable ? portable::ToChars(first, last, value, Format::scientific, 14)
                                : ToChars(first, last, value, Format::scientific, 14);
            case Form::Fixed2:
                return portable ? portable::ToChars(first, last, value, Format::fixed, 2)
                                : ToChars(first, last, value, Format::fixed, 2);
        }
        // Reached only by a Form the switch does not list, which Text then turns into "<error>".
        // It is spelled out as to_chars_result because every return of the lambda must have the
        // same type.
        return std::to_chars_result{first, std::errc::invalid_argument};
    });
}

// What a read gave: the value's bits (NaNs by sign only), how far it read, and its error.
struct Reading {
    // A float's 32-bit pattern is widened into this field, so only readings of the same type can
    // be compared.
    uint64_t bits = 0;
    long used = 0;
    std::errc ec{};
    bool operator==(const Reading&) const = default;
};

template <class T>
uint64_t Bits(T value) {
    if (std::isnan(value)) return std::signbit(value) ? 2 : 1;
    if constexpr (sizeof(T) == 4)
        return BitCast<uint32_t>(value);
    else
        return BitCast<uint64_t>(value);
}

// Reads a text as T and packs the outcome into a Reading. The distance from first to ptr is how
// many characters were taken: "1.5e3x" gives 5, as the x is left unread.
template <class T>
Reading Read(const std::string& text, bool portable) {
    T value = T(42);  // an out-of-range read must leave it as it was
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] =
        portable ? compat::portable::FromChars(first, last, value) : compat::FromChars(first, last, value);
    return {Bits(value), static_cast<long>(ptr - first), ec};
}

// The tables the portable conversions are held to where the standard library has its own.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr Form kForms[] = {Form::Shortest, Form::Fixed,        Form::Scientific,
                           Form::General,  Form::Scientific14, Form::Fixed2};

// Doubles of every kind: random bits over the whole range; whole numbers
// (exact below 2^53 and not above it, where fixed text writes every digit);
// amounts of money with a few decimals; powers and their neighbours; floats
// widened, as the game's single-precision prices are.
std::vector<double> SampleValues() {
    std::vector<double> values;
    // The seed is fixed, so a value that fails is met again on the next run.
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 200000; ++i) {
        const double value = BitCast<double>(random());
        // A pattern with all exponent bits set, about one in 2048, is an infinity or a NaN and is
        // dropped here.
        if (std::isfinite(value)) values.push_back(value);
    }
    for (int i = 0; i < 100000; ++i) {
        const int digits = static_cast<int>(random() % 24);
        // The shift leaves a 53-bit whole number, which a double holds exactly, and ldexp scales
        // it below 2^(3 * digits). With digits 23 the exponent is 69 - 53 = 16, so values reach
        // almost 2^69; with digits 0 the floor makes it 0.
        const double whole = std::floor(std::ldexp(static_cast<double>(random() >> 11), digits * 3 - 53));
        values.push_back(whole);
        values.push_back(static_cast<double>(random() % 100000000000) /
                         std::pow(10.0, static_cast<double>(random() % 7)));
        // Nothing is filtered here, so about one draw in 256 is an infinity or a NaN and the
        // writers are compared on those too.
        values.push_back(static_cast<double>(BitCast<float>(static_cast<uint32_t>(random()))));
    }
    // The range runs from the smallest denormal, 2^-1074, whose lower neighbour is 0, to 2^1023,
    // the largest power of two a double holds.
    for (int e = -1074; e <= 1023; ++e) {
        const double power = std::ldexp(1.0, e);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)});
    }
    for (int e = -323; e <= 308; ++e) {
        const double power = std::pow(10.0, e);
        // At e = 308 the tripled power is beyond the largest double and becomes infinity.
        values.insert(values.end(), {power, 3 * power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)});
    }
    values.insert(values.end(), {0.0, -0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min(), 9007199254740992.0, 9007199254740993.0,
                                 1e15, 999999999999999.9, 1e23, 123456789012345680000.0});
    // The count is taken before the loop because the loop appends. Read afresh each time, the size
    // would let the loop run on into the negated values and turn some of them positive again.
    const size_t count = values.size();
    for (size_t i = 0; i < count; i += 7) values.push_back(-values[i]);
    return values;
}

// Texts to read: what the writers make of the sample values, and hand-made
// and random texts of digits, points, signs, exponents and words, well and
// badly formed, in range and far out of it.
std::vector<std::string> SampleTexts(const std::vector<double>& values) {
    std::vector<std::string> texts = {"",
                                      "-",
                                      "+1",
                                      " 1",
                                      ".",
                                      "-.",
                                      ".5",
                                      "5.",
                                      "1e",
                                      "1e+",
                                      "1e-",
                                      "1E5",
                                      "1.5e3x",
                                      "0x10",
                                      "1e400",
                                      "-1e400",
                                      "1e-400",
                                      "1e-320",
                                      "1e-50",
                                      "3.4e39",
                                      "inf",
                                      "-inf",
                                      "INFINITY",
                                      "infinit",
                                      "nan",
                                      "-nan",
                                      "NaN(12_a)",
                                      "nan(",
                                      "nan()",
                                      "nan(x y)",
                                      "00000.0001",
                                      "-0",
                                      "0e99999",
                                      "1e99999999999999999999",
                                      "4.9e-324",
                                      "2.4e-324",
                                      "2.5e-324",
                                      "1.7976931348623157e308",
                                      "1.7976931348623159e308",
                                      "340282356779733661637539395458142568447",
                                      "1.4e-45",
                                      "7e-46",
                                      "123456789012345678901234567890e-10"};
    // The texts come from the layer's writers and not the portable ones, so a portable reader is
    // not fed only what its own writer makes. The last form keeps 15 significant digits, so it
    // often reads back as a neighbour of the value.
    for (size_t i = 0; i < values.size(); i += 3) {
        texts.push_back(Written(values[i], Form::Shortest, false));
        texts.push_back(Written(values[i], Form::Fixed, false));
        texts.push_back(Written(values[i], Form::Scientific14, false));
    }
    std::mt19937_64 random(42);
    const std::string alphabet = "0123456789000.eE+-";
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        if (random() % 2) text += '-';
        // Up to 30 digits go well past the 17 that are enough to tell any two doubles apart, so
        // the readers must round.
        const int length = 1 + static_cast<int>(random() % 30);
        for (int j = 0; j < length; ++j) text += static_cast<char>('0' + random() % 10);
        // The text holds at least one digit, so the remainder is never taken by zero. Position 0
        // may fall before the minus sign, which gives badly formed texts such as ".-12".
        if (random() % 2) text.insert(random() % text.size(), ".");
        // Exponents run from -450 to 449, past the range of a double at both ends.
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 900) - 450);
        if (random() % 8 == 0) text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

// Compares the two writers on each sample in all six forms. The assertion comes first because
// portable = false means the layer's own conversions, and these stand for the standard library
// only while the layer uses it.
TEST(CharconvTest, PortableWritesWhatTheStandardLibraryWrites) {
    ASSERT_TRUE(compat::UsesStandardFloatCharconv());
    int differences = 0;
    for (double value : SampleValues()) {
        for (Form form : kForms) {
            const std::string expected = Written(value, form, false);
            const std::string portable = Written(value, form, true);
            // The count goes up only on a mismatch. The first 20 are printed and the rest only
            // counted, so a broad failure does not flood the output.
            if (portable != expected && ++differences <= 20)
                ADD_FAILURE() << "value " << BitCast<uint64_t>(value) << " form " << static_cast<int>(form)
                              << ": portable " << portable << ", standard " << expected;
        }
    }
    EXPECT_EQ(differences, 0);
}

// Each text is read as a double and as a float, since the limits differ: "3.4e39" fits the first
// and overflows the second. Value bits, length read and error must all agree.
TEST(CharconvTest, PortableReadsWhatTheStandardLibraryReads) {
    int differences = 0;
    for (const std::string& text : SampleTexts(SampleValues())) {
        const bool sameDouble = Read<double>(text, true) == Read<double>(text, false);
        const bool sameFloat = Read<float>(text, true) == Read<float>(text, false);
        // A text that differs in both types is reported once, as a double.
        if ((!sameDouble || !sameFloat) && ++differences <= 20)
            ADD_FAILURE() << "'" << text << "' reads differently as " << (sameDouble ? "float" : "double");
    }
    EXPECT_EQ(differences, 0);
}
#endif

// Texts the standard library was seen to write, which the layer's own
// conversions must write on every build.
TEST(CharconvTest, WritesTheStandardTexts) {
    // The shortest text takes the shorter of the fixed and scientific forms: "2.5e+09" beats
    // "2500000000", while "123456789" beats "1.23456789e+08". Fixed text writes a large whole
    // number as the double really holds it, so 1e23 comes out as 99999999999999991611392.
    const struct {
        double value;
        const char* shortest;
        const char* fixed;
        const char* scientific14;
    } cases[] = {
        {0.0, "0", "0", "0.00000000000000e+00"},
        {-0.0, "-0", "-0", "-0.00000000000000e+00"},
        {0.1, "0.1", "0.1", "1.00000000000000e-01"},
        {65.5, "65.5", "65.5", "6.55000000000000e+01"},
        {2500000000.0, "2.5e+09", "2500000000", "2.50000000000000e+09"},
        {1e15, "1e+15", "1000000000000000", "1.00000000000000e+15"},
        {123456789.0, "123456789", "123456789", "1.23456789000000e+08"},
        {1e-5, "1e-05", "0.00001", "1.00000000000000e-05"},
        {1e-7, "1e-07", "0.0000001", "1.00000000000000e-07"},
        {9007199254740993.0, "9007199254740992", "9007199254740992", "9.00719925474099e+15"},
        {1e23, "1e+23", "99999999999999991611392", "1.00000000000000e+23"},
        {123456789012345680000.0, "123456789012345683968", "123456789012345683968", "1.23456789012346e+20"},
        {1234567890123456789.0, "1234567890123456768", "1234567890123456768", "1.23456789012346e+18"},
        {0.30000000000000004, "0.30000000000000004", "0.30000000000000004", "3.00000000000000e-01"},
        {5e-324, "5e-324", nullptr, "4.94065645841247e-324"},
        {std::numeric_limits<double>::infinity(), "inf", "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf", "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.value, Form::Shortest, false), c.shortest);
        // A null marks a fixed text left out of the table. For 5e-324 it would be "0.", 323 zeros
        // and a 5.
        if (c.fixed) {
            EXPECT_EQ(Written(c.value, Form::Fixed, false), c.fixed);
        }
        EXPECT_EQ(Written(c.value, Form::Scientific14, false), c.scientific14);
    }
    // 10^300 is a one and 300 zeros, so fixed text without an exponent needs 301 digits. Only the
    // length is held here.
    EXPECT_EQ(Written(1e300, Form::Fixed, false).size(), 301u);
}

// Reads the standard library was seen to make: the value, how far it read, and its error.
TEST(CharconvTest, ReadsAsTheStandardLibrary) {
    const struct {
        const char* text;
        double value;  // 42 where the read leaves it alone
        // One length serves both types, as it depends on the text's form and not on its range:
        // "1e400" is consumed to its end, 5 characters, though no value comes of it. In "1e+" the
        // exponent has no digits, so reading stops after the 1.
        long used;
        std::errc ec;
        float floatValue;
        // Kept apart from ec because a text may suit only the double: 1e-320 is a denormal double
        // but far below the smallest float.
        std::errc floatEc;
    } cases[] = {
        {"65.5", 65.5, 4, {}, 65.5f, {}},
        {"-0", -0.0, 2, {}, -0.0f, {}},
        {"1.5e3x", 1500, 5, {}, 1500, {}},
        {"1e", 1, 1, {}, 1, {}},
        {"1e+", 1, 1, {}, 1, {}},
        {".5", 0.5, 2, {}, 0.5f, {}},
        {"5.", 5, 2, {}, 5, {}},
        {"0x10", 0, 1, {}, 0, {}},
        {"+1", 42, 0, std::errc::invalid_argument, 42, std::errc::invalid_argument},
        {" 1", 42, 0, std::errc::invalid_argument, 42, std::errc::invalid_argument},
        {".", 42, 0, std::errc::invalid_argument, 42, std::errc::invalid_argument},
        {"1e400", 42, 5, std::errc::result_out_of_range, 42, std::errc::result_out_of_range},
        {"-1e400", 42, 6, std::errc::result_out_of_range, 42, std::errc::result_out_of_range},
        {"1e-400", 42, 6, std::errc::result_out_of_range, 42, std::errc::result_out_of_range},
        {"1e-320", 1e-320, 6, {}, 42, std::errc::result_out_of_range},
        {"3.4e39", 3.4e39, 6, {}, 42, std::errc::result_out_of_range},
        {"infinity", HUGE_VAL, 8, {}, HUGE_VALF, {}},
        {"-inf", -HUGE_VAL, 4, {}, -HUGE_VALF, {}},
    };
    for (const auto& c : cases) {
        const Reading d = Read<double>(c.text, false);
        // Both sides go through Bits, so "-0" must keep its sign. The parentheses around the
        // braced Reading stop the macro from splitting it at its commas.
        EXPECT_EQ(d, (Reading{Bits(c.value), c.used, c.ec})) << c.text;
        const Reading f = Read<float>(c.text, false);
        EXPECT_EQ(f, (Reading{Bits(c.floatValue), c.used, c.floatEc})) << c.text;
    }
    EXPECT_EQ(Read<double>("nan(abc)", false).used, 8);
    // 2 is what Bits gives for a negative NaN.
    EXPECT_EQ(Read<double>("-nan", false).bits, 2u);
}
}  // namespace
