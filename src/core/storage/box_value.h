// Values kept in key-value boxes: null, numbers, booleans, texts, bytes, lists, maps and
// registered records, each matching one tagged kind of the box file format.
#pragma once

#include "box_key.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <memory>
#include <optional>
#include <typeindex>
#include <variant>
#include <vector>

namespace tavoro {

class BoxValue;
using BoxList = std::vector<BoxValue>;
// Entries in insertion order (the order they are written in).
using BoxMap = std::vector<std::pair<BoxValue, BoxValue>>;

// One stored object of a registered record type. The holder is the object's identity: once a
// box stores it under a key, the box refuses to store the same holder elsewhere.
class BoxRecord {
public:
    BoxRecord(std::type_index type, std::shared_ptr<const void> object)
        : m_type(type), m_object(std::move(object))
    {
    }

    std::type_index type() const { return m_type; }
    const void *object() const { return m_object.get(); }
    template<typename T>
    const T *as() const
    {
        return m_type == std::type_index(typeid(T)) ? static_cast<const T *>(m_object.get()) : nullptr;
    }

    bool isBound() const { return !m_boundBox.isEmpty(); }
    const QString &boundBox() const { return m_boundBox; }
    const std::optional<BoxKey> &boundKey() const { return m_boundKey; }

private:
    friend class BoxFile;
    std::type_index m_type;
    std::shared_ptr<const void> m_object;
    QString m_boundBox;
    std::optional<BoxKey> m_boundKey;
};

class BoxValue {
public:
    enum class Kind { Null, Int, Double, Bool, Text, Bytes, IntList, DoubleList, BoolList, TextList, List, Map, Record };

    // Constructors, copies and the destructor are defined in box_value.cpp: inline, each file
    // that includes this header compiled the variant's copy, move and destroy code again.
    BoxValue() noexcept;
    BoxValue(std::nullptr_t);
    template<std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    BoxValue(T v) : BoxValue(WholeNumber{}, static_cast<qint64>(v))
    {
    }
    BoxValue(double v);
    BoxValue(bool v);
    BoxValue(const QString &v);
    BoxValue(const char *v);
    BoxValue(const BoxValue &other);
    BoxValue(BoxValue &&other) noexcept;
    BoxValue &operator=(const BoxValue &other);
    BoxValue &operator=(BoxValue &&other) noexcept;
    ~BoxValue();

    static BoxValue bytes(QByteArray v);
    static BoxValue intList(std::vector<qint64> v);
    static BoxValue doubleList(std::vector<double> v);
    static BoxValue boolList(std::vector<bool> v);
    static BoxValue textList(QStringList v);
    static BoxValue list(BoxList v);
    static BoxValue map(BoxMap v);
    static BoxValue record(std::shared_ptr<BoxRecord> record);
    template<typename T>
    static BoxValue record(T value)
    {
        return record(std::make_shared<BoxRecord>(std::type_index(typeid(T)), std::make_shared<const T>(std::move(value))));
    }

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Each accessor answers only for its own kind (toNumber also for whole numbers).
    std::optional<qint64> toInt() const;
    std::optional<double> toNumber() const;
    std::optional<bool> toBool() const;
    std::optional<QString> toText() const;
    std::optional<QByteArray> toBytes() const;
    // Lenient whole number: an integer as it is, another finite number truncated, a text holding
    // a decimal integer (white space around ignored); none otherwise.
    std::optional<qint64> toWholeNumber() const;
    const std::vector<qint64> *intListValue() const;
    const std::vector<double> *doubleListValue() const;
    const std::vector<bool> *boolListValue() const;
    const QStringList *textListValue() const;
    const BoxList *listValue() const;
    const BoxMap *mapValue() const;
    const std::shared_ptr<BoxRecord> &recordValue() const;
    template<typename T>
    const T *recordAs() const
    {
        const auto &r = recordValue();
        return r ? r->as<T>() : nullptr;
    }

    // Member of a map under a text key; absent when this is no map or the key is missing.
    std::optional<BoxValue> member(const QString &key) const;
    // Number of elements of any list kind or entries of a map; 0 otherwise.
    qsizetype size() const;

    // Qt form: numbers, texts, QByteArray, QVariantList, QVariantMap (maps with text keys).
    QVariant toVariant() const;
    // Inverse for the kinds above; QStringList becomes a text list, other lists mixed lists.
    static BoxValue fromVariant(const QVariant &v);

    // Deep comparison; records compare by identity.
    friend bool operator==(const BoxValue &a, const BoxValue &b);

private:
    struct WholeNumber {};
    BoxValue(WholeNumber, qint64 v);

    std::variant<std::monostate, qint64, double, bool, QString, QByteArray,
                 std::shared_ptr<const std::vector<qint64>>, std::shared_ptr<const std::vector<double>>,
                 std::shared_ptr<const std::vector<bool>>, std::shared_ptr<const QStringList>,
                 std::shared_ptr<const BoxList>, std::shared_ptr<const BoxMap>, std::shared_ptr<BoxRecord>>
        m_v;
};

} // namespace tavoro
