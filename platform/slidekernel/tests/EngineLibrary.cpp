/*
 * Loads this build's engine DLL and binds each function listed in EngineFunctions.inc by exported
 * name; a failed load or absent name leaves that pointer null.
 */
#include "EngineLibrary.h"

#include "testing/ChildRun.h"

namespace slidekernel_test {

EngineLibrary::EngineLibrary() {
    module_ = LoadLibraryW(testing_support::DistPath(L"SlideKernel.dll").c_str());
    if (!module_) return;
#define SLIDEKERNEL_FUNCTION(name) name = reinterpret_cast<decltype(name)>(reinterpret_cast<void*>(Find(#name)));
#include "EngineFunctions.inc"
#undef SLIDEKERNEL_FUNCTION
}

EngineLibrary::~EngineLibrary() {
    if (module_) FreeLibrary(module_);
}

}  // namespace slidekernel_test
