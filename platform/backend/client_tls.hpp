#pragma once

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace platform {

// The TLS settings of the game's connections to the service: TLS 1.2 or later, and the service's certificate
// checked against the system's store of authorities, plus `extraTrust` (PEM certificates; empty in the game, set
// by tests that make an authority of their own). Throws boost::system::system_error when `extraTrust` is no PEM.
std::shared_ptr<boost::asio::ssl::context> ClientTlsContext(const std::string& extraTrust);

// Makes a connection's TLS stream name `host` to the service (SNI) and accept only a certificate for that name.
// False when the name cannot be set (error says why).
bool ExpectHost(SSL* ssl, const std::string& host, std::string& error);

}  // namespace platform
