/*
 * Holds one box value in a variant whose alternative index doubles as its Kind, so the enum and
 * the variant must list the kinds in the same order. The factories put lists and maps behind
 * shared pointers to const data, so copying a value copies a pointer and the copies share their
 * elements. Readers report a value of another kind as absent, while size(), toVariant() and the
 * comparison choose by kind before they dereference. Conversion to and from Qt variants recurses
 * through nested lists and maps.
 */
#include "box_value.h"

#include "core/models/whole_number.h"

#include <QVariantList>
#include <QVariantMap>

namespace tavoro {

BoxValue::BoxValue() noexcept = default;
BoxValue::BoxValue(std::nullptr_t) {}
// The tag keeps this overload apart from the public integer template, which casts its argument to
// qint64 and delegates here.
BoxValue::BoxValue(WholeNumber, qint64 v) : m_v(v) {}
BoxValue::BoxValue(double v) : m_v(v) {}
BoxValue::BoxValue(bool v) : m_v(v) {}
BoxValue::BoxValue(const QString &v) : m_v(v) {}
// Without this overload a string literal would convert to bool, because a pointer converts to bool
// in preference to the user-defined conversion to QString.
BoxValue::BoxValue(const char *v) : m_v(QString::fromUtf8(v)) {}
BoxValue::BoxValue(const BoxValue &other) = default;
// A moved-from list or map keeps its kind but holds a null pointer, so assign to it again before
// calling size(), toVariant() or the comparison.
BoxValue::BoxValue(BoxValue &&other) noexcept = default;
BoxValue &BoxValue::operator=(const BoxValue &other) = default;
BoxValue &BoxValue::operator=(BoxValue &&other) noexcept = default;
BoxValue::~BoxValue() = default;

BoxValue BoxValue::bytes(QByteArray v)
{
    BoxValue r;
    r.m_v = std::move(v);
    return r;
}

BoxValue BoxValue::intList(std::vector<qint64> v)
{
    BoxValue r;
    r.m_v = std::make_shared<const std::vector<qint64>>(std::move(v));
    return r;
}

BoxValue BoxValue::doubleList(std::vector<double> v)
{
    BoxValue r;
    r.m_v = std::make_shared<const std::vector<double>>(std::move(v));
    return r;
}

BoxValue BoxValue::boolList(std::vector<bool> v)
{
    BoxValue r;
    r.m_v = std::make_shared<const std::vector<bool>>(std::move(v));
    return r;
}

BoxValue BoxValue::textList(QStringList v)
{
    BoxValue r;
    r.m_v = std::make_shared<const QStringList>(std::move(v));
    return r;
}

BoxValue BoxValue::list(BoxList v)
{
    BoxValue r;
    r.m_v = std::make_shared<const BoxList>(std::move(v));
    return r;
}

BoxValue BoxValue::map(BoxMap v)
{
    BoxValue r;
    r.m_v = std::make_shared<const BoxMap>(std::move(v));
    return r;
}

BoxValue BoxValue::record(std::shared_ptr<BoxRecord> record)
{
    BoxValue r;
    // A null holder yields a Null value, so a Record made here always carries an object holder.
    if (record)
        r.m_v = std::move(record);
    return r;
}

std::optional<qint64> BoxValue::toInt() const
{
    if (auto p = std::get_if<qint64>(&m_v))
        return *p;
    return std::nullopt;
}

std::optional<qint64> BoxValue::toWholeNumber() const
{
    // Integers are answered before the double path, which would round large ones: 9007199254740993
    // would come back as 9007199254740992.
    if (auto i = toInt())
        return i;
    if (auto d = toNumber())
        return truncatedWholeNumber(*d);
    if (auto t = toText()) {
        bool ok = false;
        // The whole trimmed text must be a decimal integer within the qint64 range: " 42 " gives
        // 42, while "4.5" and an empty text leave ok false and end in nullopt.
        const qint64 n = t->trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<double> BoxValue::toNumber() const
{
    if (auto p = std::get_if<qint64>(&m_v))
        return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&m_v))
        return *p;
    return std::nullopt;
}

std::optional<bool> BoxValue::toBool() const
{
    if (auto p = std::get_if<bool>(&m_v))
        return *p;
    return std::nullopt;
}

std::optional<QString> BoxValue::toText() const
{
    if (auto p = std::get_if<QString>(&m_v))
        return *p;
    return std::nullopt;
}

std::optional<QByteArray> BoxValue::toBytes() const
{
    if (auto p = std::get_if<QByteArray>(&m_v))
        return *p;
    return std::nullopt;
}

// The pointer is borrowed: it stays valid only while this value, or a copy sharing the same list,
// still holds it. The other list and map readers below follow the same rule.
const std::vector<qint64> *BoxValue::intListValue() const
{
    auto p = std::get_if<std::shared_ptr<const std::vector<qint64>>>(&m_v);
    return p ? p->get() : nullptr;
}

const std::vector<double> *BoxValue::doubleListValue() const
{
    auto p = std::get_if<std::shared_ptr<const std::vector<double>>>(&m_v);
    return p ? p->get() : nullptr;
}

const std::vector<bool> *BoxValue::boolListValue() const
{
    auto p = std::get_if<std::shared_ptr<const std::vector<bool>>>(&m_v);
    return p ? p->get() : nullptr;
}

const QStringList *BoxValue::textListValue() const
{
    auto p = std::get_if<std::shared_ptr<const QStringList>>(&m_v);
    return p ? p->get() : nullptr;
}

const BoxList *BoxValue::listValue() const
{
    auto p = std::get_if<std::shared_ptr<const BoxList>>(&m_v);
    return p ? p->get() : nullptr;
}

const BoxMap *BoxValue::mapValue() const
{
    auto p = std::get_if<std::shared_ptr<const BoxMap>>(&m_v);
    return p ? p->get() : nullptr;
}

const std::shared_ptr<BoxRecord> &BoxValue::recordValue() const
{
    // A lasting empty pointer lets the method return a reference even when this value is no
    // record.
    static const std::shared_ptr<BoxRecord> none;
    auto p = std::get_if<std::shared_ptr<BoxRecord>>(&m_v);
    return p ? *p : none;
}

std::optional<BoxValue> BoxValue::member(const QString &key) const
{
    const BoxMap *m = mapValue();
    if (!m)
        return std::nullopt;
    // Linear search in insertion order, so with duplicate keys the first entry wins. Only text
    // keys can match: "1" does not find the whole number 1. A member stored as null comes back as
    // a Null value, which differs from nullopt.
    for (const auto &[k, v] : *m) {
        if (auto text = std::get_if<QString>(&k.m_v); text && *text == key)
            return v;
    }
    return std::nullopt;
}

qsizetype BoxValue::size() const
{
    // A text counts as 0 here, not as its number of characters, whereas bytes give their byte
    // count.
    switch (kind()) {
    case Kind::Bytes: return std::get<QByteArray>(m_v).size();
    case Kind::IntList: return qsizetype(intListValue()->size());
    case Kind::DoubleList: return qsizetype(doubleListValue()->size());
    case Kind::BoolList: return qsizetype(boolListValue()->size());
    case Kind::TextList: return textListValue()->size();
    case Kind::List: return qsizetype(listValue()->size());
    case Kind::Map: return qsizetype(mapValue()->size());
    default: return 0;
    }
}

QVariant BoxValue::toVariant() const
{
    switch (kind()) {
    case Kind::Null: return QVariant();
    case Kind::Int: return QVariant::fromValue<qlonglong>(*toInt());
    case Kind::Double: return std::get<double>(m_v);
    case Kind::Bool: return std::get<bool>(m_v);
    case Kind::Text: return std::get<QString>(m_v);
    case Kind::Bytes: return std::get<QByteArray>(m_v);
    case Kind::IntList: {
        QVariantList out;
        for (qint64 v : *intListValue())
            out.append(QVariant::fromValue<qlonglong>(v));
        return out;
    }
    case Kind::DoubleList: {
        QVariantList out;
        for (double v : *doubleListValue())
            out.append(v);
        return out;
    }
    case Kind::BoolList: {
        QVariantList out;
        for (bool v : *boolListValue())
            out.append(v);
        return out;
    }
    // Passed on as a QStringList, so fromVariant() restores a text list. The other typed lists
    // become a QVariantList and return as mixed lists: an int list of 1 and 2 comes back as a List
    // of two Int values.
    case Kind::TextList: return *textListValue();
    case Kind::List: {
        QVariantList out;
        for (const auto &v : *listValue())
            out.append(v.toVariant());
        return out;
    }
    case Kind::Map: {
        QVariantMap out;
        // Keys are turned into text and QVariantMap sorts them, so insertion order is lost. Keys
        // with the same text form collide and the later entry replaces the earlier one: the whole
        // number 1 and the text "1" leave a single entry.
        for (const auto &[k, v] : *mapValue())
            out.insert(k.toVariant().toString(), v.toVariant());
        return out;
    }
    // A record has no Qt form and becomes an invalid QVariant, which fromVariant() reads back as
    // Null.
    case Kind::Record: return QVariant();
    }
    return QVariant();
}

BoxValue BoxValue::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return BoxValue();
    switch (v.typeId()) {
    case QMetaType::Bool: return BoxValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return BoxValue(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return BoxValue(v.toDouble());
    case QMetaType::QString: return BoxValue(v.toString());
    case QMetaType::QByteArray: return bytes(v.toByteArray());
    case QMetaType::QStringList: return textList(v.toStringList());
    case QMetaType::QVariantList: {
        BoxList out;
        for (const auto &e : v.toList())
            out.push_back(fromVariant(e));
        return list(std::move(out));
    }
    case QMetaType::QVariantMap: {
        BoxMap out;
        const QVariantMap m = v.toMap();
        // QVariantMap iterates in ascending key order, and that becomes the insertion order of the
        // new map.
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out.emplace_back(BoxValue(it.key()), fromVariant(it.value()));
        return map(std::move(out));
    }
    case QMetaType::QVariantHash: {
        BoxMap out;
        const QVariantHash m = v.toHash();
        // QVariantHash has no defined order, so equal hashes may give differently ordered maps,
        // which operator== treats as unequal.
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out.emplace_back(BoxValue(it.key()), fromVariant(it.value()));
        return map(std::move(out));
    }
    // Other types are kept as their text form; a type that has no conversion to text ends up as an
    // empty text.
    default: return BoxValue(v.toString());
    }
}

bool operator==(const BoxValue &a, const BoxValue &b)
{
    // Kinds must match before contents count: Int 1 and Double 1.0 are unequal, and so are an int
    // list and a mixed list with the same numbers.
    if (a.m_v.index() != b.m_v.index())
        return false;
    // Lists and maps sit behind shared pointers, and comparing the variants directly would compare
    // addresses. They are dereferenced here to compare elements in order, so maps with the same
    // entries in another order differ.
    switch (a.kind()) {
    case BoxValue::Kind::IntList: return *a.intListValue() == *b.intListValue();
    case BoxValue::Kind::DoubleList: return *a.doubleListValue() == *b.doubleListValue();
    case BoxValue::Kind::BoolList: return *a.boolListValue() == *b.boolListValue();
    case BoxValue::Kind::TextList: return *a.textListValue() == *b.textListValue();
    case BoxValue::Kind::List: return *a.listValue() == *b.listValue();
    case BoxValue::Kind::Map: return *a.mapValue() == *b.mapValue();
    // Scalars, texts and bytes compare by value, with NaN unequal even to itself; for records the
    // variant compares the holder pointers.
    default: return a.m_v == b.m_v;
    }
}

} // namespace tavoro
