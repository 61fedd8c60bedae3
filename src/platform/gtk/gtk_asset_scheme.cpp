/*
 * Answers WebKit's requests for the app's own scheme from the embedded asset table. Each request
 * reaches serve with the table as its data pointer; serve checks the host, looks the path up
 * through serve_asset and finishes the request with a stream and headers, or with an error through
 * fail. The table is held by address only, so it must outlive the web context.
 */
#include "src/platform/gtk/gtk_asset_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

#include "src/platform/shell/content_security_policy.hpp"

namespace tessaryn::app {
namespace {

constexpr const char* kScheme = "tessaryn";
constexpr std::string_view kHost = "app";

// Finishes the request with a "not found" error; the error object still belongs to this function
// and is freed here.
void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = *static_cast<const AssetTable*>(data);
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  const bool own_host = parsed != nullptr && g_uri_get_host(parsed) != nullptr &&
                        std::string_view(g_uri_get_host(parsed)) == kHost;
  // Copied, because the path belongs to the parsed address released on the next line. The host was
  // compared before that for the same reason.
  const std::string path = parsed != nullptr ? g_uri_get_path(parsed) : "";
  if (parsed != nullptr) g_uri_unref(parsed);
  if (!own_host) return fail(request, std::string("no such address: ") + uri);

  auto asset = serve_asset(assets, path);
  if (!asset) return fail(request, asset.error());

  // Copies the body, so the stream does not depend on the local asset once this function returns.
  GBytes* bytes = g_bytes_new(asset->body.data(), asset->body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset->body.size()));
  // A bare MIME type: WebKit takes this text as the type itself, parameters and all.
  webkit_uri_scheme_response_set_content_type(response, asset->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Tests the key that was found and not the requested path, so a document reached as "/login"
  // also gets its policy.
  if (asset->path.ends_with(".html")) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                content_security_policy(assets, asset->path).c_str());
  }
  // These headers replace the response's own, its content type among them.
  soup_message_headers_set_content_type(headers, asset->content_type.c_str(), nullptr);
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  // The response takes over the headers, which is why they are not freed below, unlike the three
  // objects that are.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets) {
  // The cast only fits the untyped data pointer; serve reads the table as const again.
  webkit_web_context_register_uri_scheme(context, kScheme, serve, const_cast<AssetTable*>(&assets),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace tessaryn::app
