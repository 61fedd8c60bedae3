/*
 * Joins fixed directives with a script-src list that gains one source for each inline script
 * recorded under exactly this `document`; without such entries only 'self' remains. Each source is
 * inserted as it stands.
 */
#include "src/platform/shell/content_security_policy.hpp"

namespace tessaryn::app {

std::string content_security_policy(const AssetTable& assets, std::string_view document) {
  std::string scripts = "script-src 'self'";
  for (const ScriptHash& hash : assets.inline_script_hashes) {
    if (hash.path == document) scripts += " " + std::string(hash.source);
  }
  return "default-src 'self'; " + scripts +
         "; style-src 'self' 'unsafe-inline'; font-src 'self'; img-src 'self' data: blob:"
         "; media-src 'self' data: blob:; connect-src 'self'; object-src 'none'"
         "; frame-src 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace tessaryn::app
