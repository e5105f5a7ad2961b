#pragma once
// Shared set-up of the content tests: the test resources and a library over the test data. Content
// written by a test goes to a dw::test::TempFolder.

#include <gtest/gtest.h>

#include <string>

#include "TestComponents.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/content/FileTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempFolder.h"

namespace dw::contenttest {

using test::TempFolder;

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        addTestResources();
    }

    std::shared_ptr<ContentLibrary> library = ContentLibrary::open(DW_CONTENT_TEST_DATA);
    Runtime runtime;
};

}  // namespace dw::contenttest
