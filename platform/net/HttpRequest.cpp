#include "platform/net/HttpRequest.h"

#include "platform/net/FormEncoding.h"

namespace platform::net {

HttpRequest HttpRequest::get(Url url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::post(Url url) {
    HttpRequest request;
    request.method = HttpMethod::post;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::get(std::string_view url) {
    HttpRequest request;
    request.url = Url::fromString(url);
    return request;
}

HttpRequest HttpRequest::post(std::string_view url) {
    HttpRequest request = get(url);
    request.method = HttpMethod::post;
    return request;
}

HttpRequest& HttpRequest::setFormBody(const HttpParameters& parameters) {
    body = formEncode(parameters);
    headers.set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    return *this;
}

HttpRequest& HttpRequest::setJsonBody(const nlohmann::json& value) {
    // Invalid UTF-8 in a text is replaced rather than thrown on: exceptions stop here.
    body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    headers.set("Content-Type", "application/json");
    return *this;
}

} // namespace platform::net
