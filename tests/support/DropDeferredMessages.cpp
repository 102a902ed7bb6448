// A box a test asked for with a delay never comes up in the next test: every pending
// deferred message of this process is dropped when a test ends.
#include "foundation/OvDeferredMessage.h"

#include <gtest/gtest.h>

namespace {

class TDropDeferredMessages : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo &) override { DeferredMessage().SetTimer(nullptr); }
};

const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TDropDeferredMessages);
    return true;
}();

} // namespace
