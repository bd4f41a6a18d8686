#pragma once
#include <cstdint>

namespace mattivo {

// A reference width and height; only their ratio counts.
struct AspectSize {
    int32_t width;
    int32_t height;
};

// The reference size of an aspect code (169, 916, 43, 34, 11, 67); any other code is 16:9.
AspectSize AspectSizeOfCode(int32_t code);

// Where the composition's frame comes from: the source size made even, the frame size and
// the black borders that make up the difference.
struct FrameLayout {
    int32_t evenWidth = 0;   // source width made even
    int32_t evenHeight = 0;  // source height made even
    int32_t width = 0;       // frame size handed to the engine
    int32_t height = 0;
    bool hasBorders = false;  // the aspects differ by more than 0.1
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The frame for a source of positive size sourceWidth x sourceHeight shown in the aspect of
// `aspect`: a differing aspect keeps the source width (or, when that would be too tall, the
// source height) and borders the rest.
FrameLayout ComputeFrameLayout(int32_t sourceWidth, int32_t sourceHeight, AspectSize aspect);

}  // namespace mattivo
