/*
 * Compares the whole policy text for both modes, so that a source added, dropped or moved in a
 * directive shows up here as a failure.
 */
#include "web/csp.hpp"

#include <gtest/gtest.h>

namespace lumaro::testing {
namespace {

// Both modes must allow the same providers in the same order, so the list is shared by the two
// expected texts.
constexpr const char* providers =
    "https://api.deepseek.com https://api.openai.com https://api.anthropic.com "
    "https://generativelanguage.googleapis.com https://api.mistral.ai https://api.cohere.ai "
    "https://api.moonshot.cn https://qianfan.baidubce.com https://dashscope.aliyuncs.com "
    "https://spark-api-open.xf-yun.com https://open.bigmodel.cn https://api.sensenova.cn";

// The account service's origin appears twice, in connect-src for requests and in frame-src for its
// frame.
TEST(ContentSecurityPolicy, ReleaseTextIsExact) {
  EXPECT_EQ(csp::policy(csp::Mode::release, "http://127.0.0.1:8787"),
            std::string("default-src 'self'; connect-src 'self' ") + providers +
                " http://127.0.0.1:8787; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
                "font-src 'self' data:; script-src 'self'; frame-src http://127.0.0.1:8787 "
                "https://open.weixin.qq.com; object-src 'none'; base-uri 'none'; form-action 'none'; "
                "frame-ancestors 'none'");
}

// Development differs in two places: connect-src gains the dev server over http and ws, and
// script-src gains 'unsafe-inline', which the release policy must not have.
TEST(ContentSecurityPolicy, DevelopmentAddsTheDevServerBeforeTheProviders) {
  EXPECT_EQ(csp::policy(csp::Mode::development, "https://account.example"),
            std::string("default-src 'self'; connect-src 'self' http://127.0.0.1:5173 ws://127.0.0.1:5173 ") +
                providers +
                " https://account.example; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
                "font-src 'self' data:; script-src 'self' 'unsafe-inline'; frame-src https://account.example "
                "https://open.weixin.qq.com; object-src 'none'; base-uri 'none'; form-action 'none'; "
                "frame-ancestors 'none'");
}

}  // namespace
}  // namespace lumaro::testing
