// The capturing load of objTestFiles.h.
#include "tests/object3d/objTestFiles.h"

#include "demosystem/log/log.h"
#include "demosystem/object3d/objReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

using namespace demosystem;

LoadResult loadCapturing(Object3D& object, const std::string& path)
{
    // The recorder is set up before loadObj runs, so its text holds what that load logs; a refusal
    // is returned, not asserted.
    demosystem::LogRecorder console;
    const bool loaded = loadObj(object, path.c_str());
    return {loaded, console.text()};
}
