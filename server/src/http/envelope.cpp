/*
 * Builds the JSON answers shared by all routes, from a JSON value, from text written straight into
 * the body, or from an ApiError that carries its own status.
 */
#include "http/envelope.h"

namespace lumaro::http {

Response success(const nlohmann::json& data) {
  return Response{200, nlohmann::json{{"success", true}, {"data", data}}.dump(), {}};
}

Response success_written(const std::function<void(std::string&)>& write_data) {
  // The body is left open after "data": and closed below, so the writer must append and never
  // replace it. Writing nothing would leave invalid JSON.
  Response response{200, R"({"success":true,"data":)", {}};
  write_data(response.body);
  response.body += '}';
  return response;
}

Response failure(const ApiError& error) {
  nlohmann::json body{{"success", false},
                      {"error", error.message_as_error ? error.message : error.code},
                      {"code", error.code},
                      {"message", error.message}};
  return Response{error.status, body.dump(), {}};
}

ApiError bad_json() { return {400, "invalid_json", "请求内容不是有效的 JSON"}; }
ApiError not_found() { return {404, "route_not_found", "接口不存在"}; }
ApiError method_not_allowed() { return {405, "method_not_allowed", "请求方法不被支持"}; }
ApiError payload_too_large() { return {413, "payload_too_large", "请求内容过大"}; }
ApiError headers_too_large() { return {431, "headers_too_large", "请求头过大"}; }
ApiError request_timeout() { return {408, "request_timeout", "请求超时"}; }
ApiError server_busy() { return {503, "service_unavailable", "服务繁忙，请稍后再试"}; }
ApiError internal_error() { return {500, "internal_error", "服务内部错误，请稍后再试"}; }

}  // namespace lumaro::http
