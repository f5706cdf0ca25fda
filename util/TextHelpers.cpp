#include "util/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <system_error>

namespace toroxa
{

namespace
{

int Upper(char c)
{
    return std::toupper(static_cast<unsigned char>(c));
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Writes text into name when it fits size bytes with its terminator.
int Store(char* name, int size, const std::string& text)
{
    if (size <= 0 || text.size() + 1 > static_cast<std::size_t>(size))
        return 1;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return 0;
}

// The value of a digit run, or -1 when it does not fit an int.
long long RunValue(const std::string& digits)
{
    long long value = 0;
    for (char c : digits)
    {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return -1;
    }
    return value;
}

int StepNumberSuffix(char* name, int size, int step)
{
    if (!name)
        return 1;
    std::string text = name;
    if (!text.empty() && text.back() == ']')
    {
        const auto open = text.find_last_of('[');
        if (open == std::string::npos || open + 2 > text.size() - 1)
            return 1;
        const std::string digits = text.substr(open + 1, text.size() - open - 2);
        if (!std::all_of(digits.begin(), digits.end(), IsDigit))
            return 1;
        const long long n = RunValue(digits);
        if (n < 0 || (step < 0 && n == 0) || (step > 0 && n == INT_MAX))
            return 1;
        return Store(name, size, text.substr(0, open + 1) + std::to_string(n + step) + "]");
    }
    std::size_t start = text.size();
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    if (start == text.size())
    {
        if (step < 0)
            return 1;
        return Store(name, size, text + "1");
    }
    const long long n = RunValue(text.substr(start));
    if (n < 0 || (step > 0 && n == INT_MAX))
        return 1;
    if (step < 0 && n < 2)
        return Store(name, size, text.substr(0, start));
    return Store(name, size, text.substr(0, start) + std::to_string(n + step));
}

} // namespace

std::string_view TrimView(std::string_view text) noexcept
{
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string Trim(std::string_view text)
{
    return std::string(TrimView(text));
}

namespace
{

// Code points in a UTF-8 text (continuation bytes are not counted).
std::size_t CodePoints(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void WrapLine(std::string_view line, std::size_t width, std::string_view continuation, std::string& out)
{
    std::size_t used = 0;
    std::size_t start = 0;
    bool fresh = false; // a broken-off part just begun: no blank before its first word
    while (start < line.size())
    {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view word = line.substr(start, end - start);
        const std::size_t length = CodePoints(word);
        if (used > 0 && used + 1 + length > width)
        {
            out += '\n';
            out += continuation;
            used = CodePoints(continuation);
            fresh = true;
        }
        else if (!fresh && (used > 0 || start > 0))
        {
            out += ' ';
            ++used;
        }
        out += word;
        used += length;
        fresh = false;
        start = end + 1;
    }
}

} // namespace

std::string WrapLines(std::string_view text, std::size_t width, std::string_view continuation)
{
    std::string out;
    out.reserve(text.size() + text.size() / (width > 0 ? width : 1));
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (width == 0 || CodePoints(line) <= width)
            out += line;
        else
            WrapLine(line, width, continuation, out);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start))
    {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string TrimTrailingBlanks(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

int LeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void DebugPrint(const char* format, ...)
{
    const char* destination = std::getenv("DEBUGPRINT");
    if (!destination || !format)
        return;
    FILE* out = nullptr;
    bool close = false;
    if (::strcasecmp(destination, "debugwindow") == 0)
        out = stderr;
    else if (::strcasecmp(destination, "stdout") == 0)
        out = stdout;
    else
    {
        out = std::fopen(destination, "ae");
        close = out != nullptr;
    }
    if (!out)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fflush(out);
    if (close)
        std::fclose(out);
}

char* RemoveBlanks(char* text)
{
    if (!text)
        return nullptr;
    char* start = text;
    while (*start == ' ' || *start == '\t')
        ++start;
    char* write = start;
    for (char* read = start; *read; ++read)
    {
        if (*read != ' ' && *read != '\t')
            *write++ = *read;
    }
    *write = '\0';
    return start;
}

std::unique_ptr<char[]> StrDupNew(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

char* GetField(const char* text, const char** rest, char separator, char* buffer, int size)
{
    if (!text)
    {
        if (rest)
            *rest = nullptr;
        return nullptr;
    }
    if (!buffer || size <= 0)
        return nullptr;
    while (*text == ' ' || *text == '\t')
        ++text;
    if (!*text)
    {
        if (rest)
            *rest = nullptr;
        buffer[0] = '\0';
        return buffer;
    }
    const char* end = std::strchr(text, separator);
    const std::size_t length = end ? static_cast<std::size_t>(end - text) : std::strlen(text);
    std::size_t copied = std::min(length, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, copied);
    while (copied > 0 && (buffer[copied - 1] == ' ' || buffer[copied - 1] == '\t'))
        --copied;
    buffer[copied] = '\0';
    if (rest)
        *rest = end ? end + 1 : nullptr;
    return buffer;
}

int IsInList(const char* word, const char* list, char separator)
{
    if (!word || !list)
        return 0;
    const int size = static_cast<int>(std::strlen(word)) + 2;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const char* rest = list;
    while (rest)
    {
        const char* field = GetField(rest, &rest, separator, buffer.data(), size);
        if (field && ::strcasecmp(field, word) == 0)
            return 1;
    }
    return 0;
}

int IntHypot(int a, int b)
{
    const long long x = std::llabs(a);
    const long long y = std::llabs(b);
    const long long c = 4 * (x * x + y * y);
    long long d = 2 * std::max(x, y) + std::min(x, y);
    while (d * d > c)
        d -= 2;
    while (d * d < c)
        d += 1;
    return static_cast<int>(d / 2);
}

int HasWildcards(const char* text)
{
    return text && std::strpbrk(text, "?*") ? 1 : 0;
}

int WildcardMatch(const char* pattern, const char* text)
{
    if (!pattern || !text)
        return 0;
    while (*pattern && *text)
    {
        if (*pattern == '\\')
        {
            ++pattern;
            if (!*pattern || Upper(*pattern) != Upper(*text))
                return 0;
            ++pattern;
            ++text;
            continue;
        }
        if (*pattern == '?')
        {
            ++pattern;
            ++text;
            continue;
        }
        if (*pattern == '*')
        {
            if (pattern[1] == '\0')
                return 1;
            for (const char* start = text; *start; ++start)
            {
                if (WildcardMatch(pattern + 1, start))
                    return 1;
            }
            return 0;
        }
        if (Upper(*pattern) != Upper(*text))
            return 0;
        ++pattern;
        ++text;
    }
    if (*text)
        return 0;
    return *pattern == '\0' || std::strcmp(pattern, "*") == 0 ? 1 : 0;
}

int WildcardRename(const char* name, const char* pattern, const char* templ, char* buffer, unsigned size)
{
    if (!name || !pattern || !templ || !buffer || size == 0)
        return kWildcardRenameError;
    buffer[0] = '\0';
    const std::string templateText = templ;
    const std::size_t firstWildcard = std::min(templateText.find_first_of("*?"), templateText.size());
    std::string out = templateText.substr(0, firstWildcard);
    if (out.size() >= size)
        return kWildcardRenameError;
    std::size_t templatePosition = firstWildcard;
    auto finish = [&](int code) {
        if (code == 0)
            std::memcpy(buffer, out.c_str(), out.size() + 1);
        return code;
    };
    bool escaped = false;
    while (*pattern && *name)
    {
        if (templatePosition >= templateText.size())
            return finish(0);
        if (!escaped && *pattern == '\\')
        {
            escaped = true;
            ++pattern;
            continue;
        }
        if (escaped || (*pattern != '?' && *pattern != '*'))
        {
            if (Upper(*pattern) == Upper(*name))
                ++name;
            ++pattern;
            escaped = false;
            continue;
        }
        if (pattern[1] == '\0')
        {
            out += name;
            return finish(out.size() >= size ? kWildcardRenameError : 0);
        }
        const char* end = name + 1;
        while (*end && !WildcardMatch(pattern + 1, end))
            ++end;
        out.append(name, end);
        if (out.size() >= size)
            return kWildcardRenameError;
        name = end;
        ++pattern;
        ++templatePosition;
    }
    return finish(templatePosition >= templateText.size() ? 0 : kWildcardRenameError);
}

const char* NextToken(const char* text, const char* delimiters, std::string& token)
{
    token.clear();
    if (!text)
        return nullptr;
    const char* set = delimiters ? delimiters : "";
    text += std::strspn(text, set);
    if (!*text)
        return nullptr;
    const std::size_t length = std::strcspn(text, set);
    token.assign(text, length);
    return text + length;
}

int ParseSpiceValue(const char* text, double* result)
{
    if (!text || !*text)
    {
        if (result)
            *result = 0.0;
        return kSpiceValueError;
    }
    if (!result)
        return kSpiceValueError;
    const char* begin = text;
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    const char* numberStart = *begin == '+' ? begin + 1 : begin;
    double value = 0.0;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(numberStart, end, value);
    if (ec != std::errc() || ptr == numberStart)
        return kSpiceValueError;
    double factor = 1.0;
    if (::strncasecmp(ptr, "mil", 3) == 0)
        factor = 2.54e-5;
    else if (::strncasecmp(ptr, "meg", 3) == 0)
        factor = 1e6;
    else
    {
        switch (std::tolower(static_cast<unsigned char>(*ptr)))
        {
        case 'f':
            factor = 1e-15;
            break;
        case 'p':
            factor = 1e-12;
            break;
        case 'n':
            factor = 1e-9;
            break;
        case 'u':
            factor = 1e-6;
            break;
        case 'm':
            factor = 1e-3;
            break;
        case 'k':
            factor = 1e3;
            break;
        case 'g':
            factor = 1e9;
            break;
        case 't':
            factor = 1e12;
            break;
        default:
            break;
        }
    }
    *result = value * factor;
    return 0;
}

int IncrementNumberSuffix(char* name, int size)
{
    return StepNumberSuffix(name, size, 1);
}

int DecrementNumberSuffix(char* name, int size)
{
    return StepNumberSuffix(name, size, -1);
}

int IncrementName(char* name, int size)
{
    if (!name || !*name)
        return 1;
    std::string text = name;
    const char last = text.back();
    if (last == ']' || IsDigit(last))
        return IncrementNumberSuffix(name, size);
    if (last == 'z' || last == 'Z')
    {
        const char first = last == 'z' ? 'a' : 'A';
        text.back() = first;
        return Store(name, size, text + first);
    }
    if (std::isalpha(static_cast<unsigned char>(last)))
    {
        text.back() = static_cast<char>(last + 1);
        return Store(name, size, text);
    }
    return 1;
}

int DecrementName(char* name, int size)
{
    if (!name || !*name)
        return 1;
    std::string text = name;
    const char last = text.back();
    if (last == ']' || IsDigit(last))
        return DecrementNumberSuffix(name, size);
    if (last == 'a' || last == 'A')
    {
        const char z = last == 'a' ? 'z' : 'Z';
        if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text[text.size() - 2])))
            return 0;
        char& before = text[text.size() - 2];
        if (before == 'a' || before == 'A')
        {
            before = z;
            text.pop_back();
        }
        else
        {
            before = static_cast<char>(before - 1);
            text.back() = z;
        }
        return Store(name, size, text);
    }
    if (std::isalpha(static_cast<unsigned char>(last)))
    {
        text.back() = static_cast<char>(last - 1);
        return Store(name, size, text);
    }
    return 1;
}

int CompareNatural(const char* a, const char* b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    auto rank = [](char c) {
        return c == '$' ? static_cast<int>('z') + 1 : std::tolower(static_cast<unsigned char>(c));
    };
    while (*a && *b)
    {
        if (IsDigit(*a) && IsDigit(*b))
        {
            long long x = 0;
            long long y = 0;
            for (; IsDigit(*a); ++a)
                x = std::min(x * 10 + (*a - '0'), static_cast<long long>(INT_MAX));
            for (; IsDigit(*b); ++b)
                y = std::min(y * 10 + (*b - '0'), static_cast<long long>(INT_MAX));
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const int difference = rank(*a) - rank(*b);
        if (difference != 0)
            return difference;
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

double DifferenceWithTolerance(double a, double b, double tolerance)
{
    const double difference = a - b;
    return difference != 0.0 && std::abs(difference) < tolerance ? 0.0 : difference;
}

std::string TimeStampText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[32];
    if (!::localtime_r(&now, &local) || !::asctime_r(&local, buffer))
        return {};
    return buffer;
}

int CountDecimals(const char* text)
{
    if (!text)
        return 0;
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return 0;
    int count = 0;
    for (const char* p = dot + 1; IsDigit(*p); ++p)
        ++count;
    return count;
}

std::string CountText(long long n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

} // namespace toroxa
