// printf-style formatting shared by the three string classes: a size estimate
// walked from the format, and a bounded print into a buffer of that size.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace qcl {

// Upper estimate, in characters including the terminator, of what `fmt`
// prints with `args`. `lengthOf` measures text arguments of the format's own
// character type; text of the other type (%ls in a narrow format, %s without
// l in a wide one) is measured with the other length function. The argument
// list is walked on a copy, consuming each argument as the printer will, so
// that every text pointer measured is the one the printer reads.
template <class T>
unsigned long _StrVFLen(const T* fmt, va_list args, size_t (*lengthOf)(const T*),
                        long (*parseNumber)(const T*, T**, int))
{
    if (!fmt) return 0;
    va_list ap;
    va_copy(ap, args);
    long sum = 0;
    const auto maxOf = [](long a, long b) { return a > b ? a : b; };
    for (const T* p = fmt; *p; ++p) {
        if (*p != T('%')) {
            ++sum;
            continue;
        }
        if (!*++p) break;
        for (;; ++p) {
            if (*p == T('#'))
                sum += 2;
            else if (*p == T('-') || *p == T('+') || *p == T(' '))
                sum += 1;
            else
                break;
        }
        long width = 0, precision = 0, item = 0;
        if (*p >= T('0') && *p <= T('9')) {
            T* end = nullptr;
            width = item = parseNumber(p, &end, 10);
            p = end;
        } else if (*p == T('*')) {
            const int w = va_arg(ap, int);
            width = item = w < 0 ? -static_cast<long>(w) : w;  // negative: left-justified
            ++p;
        }
        if (*p == T('.')) {
            ++p;
            if (*p >= T('0') && *p <= T('9')) {
                T* end = nullptr;
                precision = parseNumber(p, &end, 10);
                p = end;
            } else if (*p == T('*')) {
                const int pr = va_arg(ap, int);
                precision = pr < 0 ? 0 : pr;  // negative: as if none were given
                ++p;
            }
            item = maxOf(precision, width);
        }
        // Size modifiers decide which argument type is consumed.
        enum { M_NONE, M_LONG, M_LLONG, M_SIZE, M_PTRDIFF, M_LDOUBLE } mod = M_NONE;
        if (*p == T('h')) {
            p += p[1] == T('h') ? 2 : 1;
        } else if (*p == T('l')) {
            mod = p[1] == T('l') ? M_LLONG : M_LONG;
            p += mod == M_LLONG ? 2 : 1;
        } else if (*p == T('j') || *p == T('q')) {
            mod = M_LLONG;
            ++p;
        } else if (*p == T('z')) {
            mod = M_SIZE;
            ++p;
        } else if (*p == T('t')) {
            mod = M_PTRDIFF;
            ++p;
        } else if (*p == T('L')) {
            mod = M_LDOUBLE;
            ++p;
        }
        const auto nextDouble = [&]() -> double {
            return mod == M_LDOUBLE ? static_cast<double>(va_arg(ap, long double)) : va_arg(ap, double);
        };
        switch (*p) {
        case T('\0'):
            --p;  // the loop's step finds the end
            break;
        case T('%'):
            sum += maxOf(width, 1);
            break;
        case T('d'): case T('i'): case T('u'): case T('x'): case T('X'): case T('o'):
            if (mod == M_LONG) (void)va_arg(ap, long);
            else if (mod == M_LLONG) (void)va_arg(ap, long long);
            else if (mod == M_SIZE) (void)va_arg(ap, size_t);
            else if (mod == M_PTRDIFF) (void)va_arg(ap, ptrdiff_t);
            else (void)va_arg(ap, int);
            sum += maxOf(item, 23);
            break;
        case T('c'):
            (void)va_arg(ap, int);
            sum += maxOf(width, 1);
            break;
        case T('f'): case T('F'): {
            const double v = nextDouble();
            const long b = (v > 1000000.0 || v < -1000000.0) ? 317 : 15;
            sum += maxOf(width + 2, b);
            if (precision != 0) sum += precision - 6;
            break;
        }
        case T('e'): case T('E'): case T('g'): case T('G'):
            (void)nextDouble();
            sum += maxOf(item, 13);
            break;
        case T('a'): case T('A'):
            (void)nextDouble();
            sum += maxOf(item, 23);
            break;
        case T('p'):
            (void)va_arg(ap, void*);
            sum += maxOf(item, 20);
            break;
        case T('n'):
            (void)va_arg(ap, void*);
            break;
        case T('s'): {
            const void* t = va_arg(ap, const void*);
            const bool wideArg = mod == M_LONG;
            if (precision != 0)
                sum += item;
            else if (!t)
                sum += maxOf(item, 6);
            else if (wideArg == std::is_same_v<T, wchar_t>)
                sum += maxOf(static_cast<long>(lengthOf(static_cast<const T*>(t))), item);
            else if (wideArg)
                sum += maxOf(static_cast<long>(wcslen(static_cast<const wchar_t*>(t))), item);
            else
                sum += maxOf(static_cast<long>(strlen(static_cast<const char*>(t))), item);
            break;
        }
        default:
            break;
        }
    }
    va_end(ap);
    return static_cast<unsigned long>(sum > 0 ? sum : 0) + 1;
}

// Prints with `printer` (vsnprintf or vswprintf) into `size` characters.
// Output that does not fit is cut and terminated at size - 1; the result is
// then -1, else the number of characters printed.
template <class T, class Printer>
long _StrPrintVF(T* buffer, unsigned long size, const T* fmt, va_list args, Printer printer)
{
    if (!buffer || !fmt || size == 0) return -1;
    const int r = printer(buffer, size, fmt, args);
    if (r < 0 || static_cast<unsigned long>(r) >= size) {
        buffer[size - 1] = 0;
        return -1;
    }
    return r;
}

}  // namespace qcl
