#pragma once
// The page's content security policy, sent as a response header with index.html.
#include <string>
#include <string_view>

namespace lumaro::csp {

enum class Mode { release, development };

/// The providers' public hosts the page may reach, in the order of the provider presets.
inline constexpr std::string_view provider_origins[] = {
    "https://api.deepseek.com",       "https://api.openai.com",
    "https://api.anthropic.com",      "https://generativelanguage.googleapis.com",
    "https://api.mistral.ai",         "https://api.cohere.ai",
    "https://api.moonshot.cn",        "https://qianfan.baidubce.com",
    "https://dashscope.aliyuncs.com", "https://spark-api-open.xf-yun.com",
    "https://open.bigmodel.cn",       "https://api.sensenova.cn",
};

/// The page that shows the WeChat sign-in QR code in a frame.
inline constexpr std::string_view wechat_login_origin = "https://open.weixin.qq.com";
inline constexpr std::string_view dev_server_origin = "http://127.0.0.1:5173";
inline constexpr std::string_view dev_server_socket = "ws://127.0.0.1:5173";

std::string policy(Mode mode, std::string_view account_service_origin);

}  // namespace lumaro::csp
