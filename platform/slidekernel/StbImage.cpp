// The one translation unit that compiles stb_image; only the formats the engine reads, and
// every block it takes counted against the decode budget.
#include "DecodeBudget.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) slidekernel::BudgetedAlloc(size)
#define STBI_REALLOC(block, size) slidekernel::BudgetedRealloc(block, size)
#define STBI_FREE(block) slidekernel::BudgetedFree(block)
#include <stb_image.h>
