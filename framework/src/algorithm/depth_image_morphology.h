#ifndef NUBO_ALGORITHM_DEPTH_IMAGE_MORPHOLOGY_H
#define NUBO_ALGORITHM_DEPTH_IMAGE_MORPHOLOGY_H

#include <vector>

namespace nubo { namespace algorithm {

// Small filters over depth images: rows * cols values, row after row. Each
// works in place and leaves the image unchanged unless it holds exactly
// rows * cols values, the radius is odd and positive, and both rows and cols
// are at least 2 * radius + 1.
class DepthImageMorphologyExcution {
public:
  // Each pixel becomes the least (erosion) or greatest (dilation) value of
  // its (2 * radius + 1)^2 window. Window pixels outside the image, and those
  // of the last row and the last column, count as 0 for their neighbours;
  // every pixel keeps its own value as the start of its own window.
  static void imageErode(int rows, int cols, int radius, std::vector<float>& image);
  static void imageDilate(int rows, int cols, int radius, std::vector<float>& image);
  // Erosion, then dilation.
  static void morphologyOpenExcution(int rows, int cols, int radius, std::vector<float>& image);
  // Dilation, then erosion.
  static void morphologyCloseExcution(int rows, int cols, int radius, std::vector<float>& image);
  // Each interior pixel (at least radius away from every edge) becomes the
  // median of its window; border pixels keep their values.
  static void medianFilter(int rows, int cols, int radius, std::vector<float>& image);
  // Ascending order by exchanging neighbours that are out of order.
  static void bubbleSort(std::vector<float>& values);
};

}}  // namespace nubo::algorithm

#endif
