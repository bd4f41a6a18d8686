#pragma once

namespace slidekernel {

// The shape of a video's pixels (width:height) and its field order: 'p' progressive, 't' top
// field first, 'b' bottom field first, 'm' mixed.
struct PixelShape {
    int aspectNum = 1;
    int aspectDen = 1;
    char fieldOrder = 'p';
};

}  // namespace slidekernel
