#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_EIGEN_FORMS_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_EIGEN_FORMS_H

#include <Eigen/Core>
#include <json/json.h>

#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/serializer.h"

// Small fixed-size Eigen vectors as objects with the members "x", "y", then
// "z", then "w", as many as there are elements. int elements are JSON
// integers; float elements are JSON reals (widened to double, read back as
// double and narrowed). A missing member reads as 0.
namespace nubo { namespace system { namespace serialization { namespace json {

namespace detail {

inline const char* vectorMemberName(int index) {
  static const char* const names[] = {"x", "y", "z", "w"};
  return names[index];
}

inline Json::Value vectorElementValue(int element) { return Json::Value(element); }
inline Json::Value vectorElementValue(float element) {
  return Json::Value(static_cast<double>(element));
}
inline void readVectorElement(const Json::Value& v, int& element) { element = toInt(v); }
inline void readVectorElement(const Json::Value& v, float& element) { element = toFloat(v); }

template <class Scalar, int N>
struct VectorForm {
  typedef Eigen::Matrix<Scalar, N, 1> Vector;

  static Json::Value serialize(const Vector& vector) {
    Json::Value value;
    for (int i = 0; i < N; ++i) value[vectorMemberName(i)] = vectorElementValue(vector[i]);
    return value;
  }

  static Vector deserialize(const Json::Value& value) {
    Vector vector = Vector::Zero();
    for (int i = 0; i < N; ++i) readVectorElement(member(value, vectorMemberName(i)), vector[i]);
    return vector;
  }
};

}  // namespace detail

template <>
struct Serializer<Eigen::Vector2i> : detail::VectorForm<int, 2> {};
template <>
struct Serializer<Eigen::Vector3i> : detail::VectorForm<int, 3> {};
template <>
struct Serializer<Eigen::Vector4i> : detail::VectorForm<int, 4> {};
template <>
struct Serializer<Eigen::Vector2f> : detail::VectorForm<float, 2> {};
template <>
struct Serializer<Eigen::Vector3f> : detail::VectorForm<float, 3> {};
template <>
struct Serializer<Eigen::Vector4f> : detail::VectorForm<float, 4> {};

}}}}  // namespace nubo::system::serialization::json

#endif
