/*
 * Filters a row-major image in place with a square window, taking the minimum, maximum or median.
 * Erosion and dilation share windowFilter and differ only in the comparison passed to it; opening
 * and closing chain the two in opposite orders. Each filter writes to a second buffer and swaps it
 * in at the end, so a window never reads values already filtered in the same pass. When
 * filterApplies refuses the arguments, the image stays as it was and no error is reported.
 */
#include "algorithm/depth_image_morphology.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace nubo { namespace algorithm {

namespace {

// The radius must be odd, so 0 and 2 are refused while 1 and 3 pass. The image must hold at least
// one full window, 3 by 3 for radius 1, and exactly rows * cols values.
bool filterApplies(int rows, int cols, int radius, const std::vector<float>& image) {
  if (rows < 0 || cols < 0 || radius < 0 || radius % 2 != 1) return false;
  // Computed in 64 bits because doubling a large radius would overflow an int.
  const std::int64_t window = 2 * static_cast<std::int64_t>(radius) + 1;
  if (rows < window || cols < window) return false;
  return static_cast<std::uint64_t>(image.size()) ==
         static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
}

// Erosion (Pick = less) or dilation (Pick = greater) over the window.
template <class Pick>
void windowFilter(int rows, int cols, int radius, std::vector<float>& image, Pick pick) {
  if (!filterApplies(rows, cols, radius, image)) return;
  const std::vector<float>& in = image;
  std::vector<float> out(in.size());
  const std::size_t width = static_cast<std::size_t>(cols);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      // Starts from the cell's own value, so the centre is skipped below and a border cell still
      // counts for itself.
      float value = in[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)];
      for (int l = i - radius; l <= i + radius; ++l) {
        for (int m = j - radius; m <= j + radius; ++m) {
          if (l == i && m == j) continue;
          // The last row and column count as outside for the
          // neighbours' windows.
          const bool outside = l < 0 || l >= rows - 1 || m < 0 || m >= cols - 1;
          const float other =
              outside ? 0.0f
                      : in[static_cast<std::size_t>(l) * width + static_cast<std::size_t>(m)];
          // A comparison with NaN is false, so a NaN neighbour is never picked and a NaN cell
          // keeps its value.
          if (pick(other, value)) value = other;
        }
      }
      out[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)] = value;
    }
  }
  image.swap(out);
}

struct Less {
  bool operator()(float a, float b) const { return a < b; }
};

struct Greater {
  bool operator()(float a, float b) const { return a > b; }
};

}  // namespace

void DepthImageMorphologyExcution::imageErode(int rows, int cols, int radius,
                                              std::vector<float>& image) {
  windowFilter(rows, cols, radius, image, Less());
}

void DepthImageMorphologyExcution::imageDilate(int rows, int cols, int radius,
                                               std::vector<float>& image) {
  windowFilter(rows, cols, radius, image, Greater());
}

// Removes high spots smaller than the window. For a 5 by 5 image of 2.0 and radius 1, erosion
// leaves 2.0 only in rows and columns 1 and 2; dilation spreads it back over 0 to 3, and the last
// row and column end at 0.
void DepthImageMorphologyExcution::morphologyOpenExcution(int rows, int cols, int radius,
                                                          std::vector<float>& image) {
  imageErode(rows, cols, radius, image);
  imageDilate(rows, cols, radius, image);
}

// The reverse order fills small dips: dilation covers a lone low cell before erosion shrinks the
// high areas again.
void DepthImageMorphologyExcution::morphologyCloseExcution(int rows, int cols, int radius,
                                                           std::vector<float>& image) {
  imageDilate(rows, cols, radius, image);
  imageErode(rows, cols, radius, image);
}

void DepthImageMorphologyExcution::medianFilter(int rows, int cols, int radius,
                                                std::vector<float>& image) {
  if (!filterApplies(rows, cols, radius, image)) return;
  const std::size_t width = static_cast<std::size_t>(cols);
  const std::size_t side = 2 * static_cast<std::size_t>(radius) + 1;
  // Starts as a copy because the loops visit only cells whose whole window lies inside the image;
  // cells nearer the border keep their values.
  std::vector<float> out(image);
  std::vector<float> window;
  window.reserve(side * side);
  for (int i = radius; i < rows - radius; ++i) {
    for (int j = radius; j < cols - radius; ++j) {
      window.clear();
      for (int l = i - radius; l <= i + radius; ++l) {
        for (int m = j - radius; m <= j + radius; ++m) {
          window.push_back(
              image[static_cast<std::size_t>(l) * width + static_cast<std::size_t>(m)]);
        }
      }
      bubbleSort(window);
      // The window holds an odd number of values, so this is the true middle: index 4 of 9 for
      // radius 1.
      out[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)] =
          window[window.size() / 2];
    }
  }
  image.swap(out);
}

void DepthImageMorphologyExcution::bubbleSort(std::vector<float>& values) {
  // Each pass moves the greatest remaining value to the end, so at most
  // size - 1 passes are needed (whatever the values, NaN included).
  for (std::size_t end = values.size(); end > 1; --end) {
    bool swapped = false;
    for (std::size_t k = 1; k < end; ++k) {
      if (values[k] < values[k - 1]) {
        std::swap(values[k], values[k - 1]);
        swapped = true;
      }
    }
    // A pass without a swap means the values are in order, so sorted input costs a single pass.
    if (!swapped) break;
  }
}

}}  // namespace nubo::algorithm
