// A value that holds a number or a text, or nothing at all (empty) before it is first set.
#pragma once

#include <QString>
#include <variant>

namespace talmo {

class DynValue {
public:
    DynValue() = default;
    DynValue(double number) : v_(number) {}
    DynValue(const QString &text) : v_(text) {}
    DynValue(const char16_t *text) : v_(QString::fromUtf16(text)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }

    // Text form: empty text for an empty value, a number in its shortest decimal form.
    QString toText() const;
    // Number form: 0 for an empty value; a text that is not a number gives nothing.
    bool toNumber(double *out) const;

    // Equal to the empty text: both an empty value and "" count (a selection not made yet).
    bool isBlank() const { return isEmpty() || (isText() && std::get<QString>(v_).isEmpty()); }

    bool operator==(const DynValue &o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, double, QString> v_;
};

} // namespace talmo
