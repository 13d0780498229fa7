// Reference-counted boxes of scalar values, the elements of the legacy
// containers __Array and __Dictionary.
#pragma once
#include <string>

#include "base/Ref.h"

namespace cc {

class __String : public Ref {
public:
    static __String* create(const std::string& text);
    // A copy of length bytes from data (null data gives the empty text).
    static __String* createWithData(const unsigned char* data, size_t length);
    // The whole text of a file; null when it cannot be read.
    static __String* createWithContentsOfFile(const std::string& fileName);

    explicit __String(const std::string& text = std::string()) : _string(text) {}

    const char* getCString() const { return _string.c_str(); }
    size_t length() const { return _string.size(); }
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // "0", "false" and the empty text are false; any other text is true.
    bool boolValue() const;
    int compare(const char* other) const;
    bool isEqual(const Ref* other) const;

    std::string _string;
};

class __Integer : public Ref {
public:
    static __Integer* create(int v);
    explicit __Integer(int v) : _value(v) {}
    int getValue() const { return _value; }

private:
    int _value;
};

class __Float : public Ref {
public:
    static __Float* create(float v);
    explicit __Float(float v) : _value(v) {}
    float getValue() const { return _value; }

private:
    float _value;
};

class __Double : public Ref {
public:
    static __Double* create(double v);
    explicit __Double(double v) : _value(v) {}
    double getValue() const { return _value; }

private:
    double _value;
};

class __Bool : public Ref {
public:
    static __Bool* create(bool v);
    explicit __Bool(bool v) : _value(v) {}
    bool getValue() const { return _value; }

private:
    bool _value;
};

}  // namespace cc
