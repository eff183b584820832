/*
 * Gives the sheet's value types their equality, and gives SheetState its photo lookup, raising and
 * removal. Each operator== passes its type's field list from fields:: to a Comparison. The list
 * calls one Comparison method per field with a member pointer, and each result is folded into a
 * single flag. Nested and optional objects recurse through equalBy with their own field lists.
 * Photos are compared element by element through PhotoState::operator==. photo() depends on photos
 * staying sorted by number, and remove keeps that order while dropping both of the photo's
 * stacking keys.
 */
#include "document/sheet_state.h"
#include "document/sheet_fields.h"

#include <algorithm>

namespace talmo {

namespace {

// Two colours are the same when both are unset, or both set to the same red, green, blue and
// alpha (however they were specified).
bool sameColour(const QColor &a, const QColor &b)
{
    // A set colour never equals an unset one. Two unset colours are equal whatever else they hold,
    // because rgba() is only consulted when both are valid.
    return a.isValid() == b.isValid() && (!a.isValid() || a.rgba() == b.rgba());
}

// Walks the field lists over two objects at once; doubles compare exactly (twips written to a
// file come back to the bit).
template <class S>
class Comparison {
public:
    Comparison(const S &a, const S &b) : a_(a), b_(b) {}
    bool equal() const { return equal_; }

    // The name and range arguments are ignored in every method here; only the member pointer is
    // used.
    template <class M>
    void integer(const char *, M S::*m, int, int)
    {
        same(a_.*m == b_.*m);
    }
    template <class M>
    void twips(const char *, M S::*m)
    {
        same(a_.*m == b_.*m);
    }
    template <class M>
    void real(const char *, M S::*m, double, double)
    {
        same(a_.*m == b_.*m);
    }
    template <class M>
    void boolean(const char *, M S::*m)
    {
        same(a_.*m == b_.*m);
    }
    template <class M>
    void text(const char *, M S::*m)
    {
        same(a_.*m == b_.*m);
    }
    template <class M>
    void path(const char *, M S::*m)
    {
        same(a_.*m == b_.*m);
    }
    // QSizeF's own == is fuzzy.
    template <class M>
    void size(const char *, M S::*m)
    {
        same((a_.*m).width() == (b_.*m).width() && (a_.*m).height() == (b_.*m).height());
    }
    template <class M>
    void colour(const char *, M S::*m)
    {
        same(sameColour(a_.*m, b_.*m));
    }
    template <class M>
    void numbers(const char *, M S::*m, int, int)
    {
        same(a_.*m == b_.*m);
    }
    template <class M, class F>
    void object(const char *, M S::*m, F fields)
    {
        same(equalBy(a_.*m, b_.*m, fields));
    }
    template <class M, class F>
    void optionalObject(const char *, M S::*m, F fields)
    {
        const auto &x = a_.*m, &y = b_.*m;
        // Two missing objects are equal and one missing object never is; fields are compared only
        // when both are present.
        same(x.has_value() == y.has_value() && (!x || equalBy(*x, *y, fields)));
    }
    template <class M>
    void photos(const char *, M S::*m)
    {
        const auto &x = a_.*m, &y = b_.*m;
        // The four-iterator std::equal also compares lengths, so a sheet with one extra photo
        // differs.
        same(std::equal(x.begin(), x.end(), y.begin(), y.end()));
    }

    template <class T, class F>
    static bool equalBy(const T &a, const T &b, F fields)
    {
        // A fresh Comparison over the nested type, so its flag starts true and is folded into the
        // outer one only through same().
        Comparison<T> c(a, b);
        fields(c);
        return c.equal();
    }

private:
    // Once false the flag stays false; later fields are still visited but cannot set it back.
    void same(bool yes) { equal_ = equal_ && yes; }

    const S &a_;
    const S &b_;
    bool equal_ = true;
};

template <class T, class F>
bool equalBy(const T &a, const T &b, F fields)
{
    return Comparison<T>::equalBy(a, b, fields);
}

} // namespace

bool HeadingState::operator==(const HeadingState &o) const
{
    return equalBy(*this, o, fields::HeadingFields());
}

bool PhotoState::operator==(const PhotoState &o) const
{
    return equalBy(*this, o, fields::PhotoFields());
}

bool TitleState::operator==(const TitleState &o) const
{
    return equalBy(*this, o, fields::TitleFields());
}

bool SheetState::operator==(const SheetState &o) const
{
    return equalBy(*this, o, fields::SheetFields());
}

// lower_bound needs photos sorted by number. With numbers 1, 3, 4, looking up 2 lands on 3, whose
// number differs, so the result is null.
const PhotoState *SheetState::photo(int number) const
{
    // Photos are kept in rising number order.
    const auto it =
        std::lower_bound(photos.begin(), photos.end(), number, [](const PhotoState &p, int n) { return p.number < n; });
    return it != photos.end() && it->number == number ? &*it : nullptr;
}

PhotoState *SheetState::photo(int number)
{
    // Calls the const lookup, then drops const; this is sound because this object is not const.
    return const_cast<PhotoState *>(static_cast<const SheetState *>(this)->photo(number));
}

void SheetState::raise(int key)
{
    // Every copy of the key is dropped first, so it appears once, at the front: raising 3 in {3,
    // -3, 5} gives {-3, 5, 3}.
    stacking.erase(std::remove(stacking.begin(), stacking.end(), key), stacking.end());
    stacking.push_back(key);
}

void SheetState::remove(int number)
{
    // remove_if keeps the remaining photos in their order, so photo() still finds them.
    photos.erase(
        std::remove_if(photos.begin(), photos.end(), [number](const PhotoState &p) { return p.number == number; }),
        photos.end());
    // Both the thumbnail key n and the heading key -n go: removing 3 from {3, -3, 5, -5} leaves
    // {5, -5}.
    stacking.erase(
        std::remove_if(stacking.begin(), stacking.end(), [number](int key) { return key == number || key == -number; }),
        stacking.end());
}

} // namespace talmo
