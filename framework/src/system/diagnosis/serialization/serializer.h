#ifndef NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_SERIALIZER_H
#define NUBO_SYSTEM_DIAGNOSIS_SERIALIZATION_SERIALIZER_H

#include <string>
#include <vector>

#include <Eigen/Core>

#include "system/io/i_stream.h"

// The compact binary form of diagnosis records and their parts. Unlike the
// stream operators, this family uses the stream's plain read and write and
// never checks a count, so it never throws for short input: a part whose bytes
// do not arrive keeps its previous value (numbers, vector elements), or is 0
// (bool) or zero bytes (string contents). Little-endian, no padding:
//
//   unsigned char, signed char     1 byte
//   unsigned short, short          2 bytes
//   unsigned int, int              4 bytes
//   unsigned long long, long long  8 bytes
//   float, double                  IEEE 754, 4 and 8 bytes
//   bool                           1 byte, 1 or 0; any non-zero byte reads true
//   Eigen float 3- and 2-vectors,
//   Eigen int 2-vector             the elements in index order
//   std::string, byte vector       unsigned 32-bit count n, then the n bytes
//
// A stated count up to 1 MiB of bytes sizes the target at once, as the form
// says. A larger count sizes it only as far as the stream really holds the
// bytes: such a string or byte vector that the stream cannot fill holds the
// bytes that arrived, without a zero tail.
namespace nubo { namespace system { namespace diagnosis { namespace serialization {

template <class T>
struct Serializer;

// Declares the form of one type (the type may contain commas).
#define NUBO_DIAGNOSIS_BINARY_FORM(...)                                             \
  template <>                                                                       \
  struct Serializer<__VA_ARGS__> {                                                  \
    static void read(nubo::system::io::IStream& stream, __VA_ARGS__& value);        \
    static void write(nubo::system::io::IStream& stream, const __VA_ARGS__& value); \
  }

NUBO_DIAGNOSIS_BINARY_FORM(unsigned char);
NUBO_DIAGNOSIS_BINARY_FORM(signed char);
NUBO_DIAGNOSIS_BINARY_FORM(unsigned short);
NUBO_DIAGNOSIS_BINARY_FORM(short);
NUBO_DIAGNOSIS_BINARY_FORM(unsigned int);
NUBO_DIAGNOSIS_BINARY_FORM(int);
NUBO_DIAGNOSIS_BINARY_FORM(unsigned long long);
NUBO_DIAGNOSIS_BINARY_FORM(long long);
NUBO_DIAGNOSIS_BINARY_FORM(float);
NUBO_DIAGNOSIS_BINARY_FORM(double);
NUBO_DIAGNOSIS_BINARY_FORM(bool);
NUBO_DIAGNOSIS_BINARY_FORM(Eigen::Matrix<float, 3, 1>);
NUBO_DIAGNOSIS_BINARY_FORM(Eigen::Matrix<float, 2, 1>);
NUBO_DIAGNOSIS_BINARY_FORM(Eigen::Matrix<int, 2, 1>);
NUBO_DIAGNOSIS_BINARY_FORM(std::string);
NUBO_DIAGNOSIS_BINARY_FORM(std::vector<unsigned char>);

}}}}  // namespace nubo::system::diagnosis::serialization

#endif
