/*
 * Prepares TLS in two steps: a context holding the trust settings, then, on the stream made from
 * it, the name its certificate must carry, which has to be set before the handshake that checks
 * it.
 */
#include "platform/backend/client_tls.hpp"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/buffer.hpp>

namespace platform {

namespace ssl = boost::asio::ssl;

std::shared_ptr<ssl::context> ClientTlsContext(const std::string& extraTrust) {
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    // Without this a client handshake succeeds whatever certificate the service shows.
    context->set_verify_mode(ssl::verify_peer);
    context->set_default_verify_paths();
    if (!extraTrust.empty()) context->add_certificate_authority(boost::asio::buffer(extraTrust));
    return context;
}

bool ExpectHost(SSL* ssl, const std::string& host, std::string& error) {
    // The name is checked by OpenSSL itself as part of the chain's verification (an address as an address).
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // A wildcard must fill its whole label: "*.example.com" can match, "w*.example.com" cannot.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const bool isAddress = X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
    // Parsing as an IP address failed, so `host` is a DNS name; only names go into SNI, so an
    // address skips it.
    if (!isAddress) {
        if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1 ||
            SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) {
            error = "cannot ask for the name " + host;
            return false;
        }
    }
    return true;
}

}  // namespace platform
