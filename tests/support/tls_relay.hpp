/*
 * Makes a throwaway certificate and relays TLS connections to a plain port on 127.0.0.1. One
 * background thread runs the relay: it accepts, shakes hands, connects to the backend and then
 * runs two copy loops, one per direction. These steps chain through completion handlers on a
 * single io_context, so they never overlap and need no lock; the refusal count is atomic because
 * it is read from other threads. A test makes the certificate first, starts the relay with it, and
 * points its client at the port the relay reports.
 */
#pragma once

// A TLS-terminating relay on a loopback port, the way a balancer stands in front of the service: it answers TLS
// with a certificate made for the test, and passes the bytes on to a plain port and back. Header-only, for the
// test programs that use it.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <array>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace test_support {

// A self-signed certificate and its key (PEM), made at once: an EC P-256 key, valid for a day, for the names
// given as subjectAltName text ("IP:127.0.0.1,DNS:localhost").
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;

    static TestCertificate Make(const std::string& altNames) {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        if (!key || !cert) throw std::runtime_error("cannot make a test key");
        // The encoded version counts from zero, so 2 means X.509 v3, which the extensions below
        // need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Starts a minute in the past, so a clock slightly behind this one still finds the
        // certificate valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("tamer test"), -1,
                                   -1, 0);
        // Issuer equals subject, so a client has to be given this very certificate as its trusted
        // root; CA:TRUE below allows that use.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, altNames},
                                         std::pair<int, std::string>{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());
        TestCertificate out;
        out.certificatePem = Pem([&](BIO* bio) { PEM_write_bio_X509(bio, cert); });
        out.keyPem = Pem([&](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(cert);
        EVP_PKEY_free(key);
        return out;
    }

private:
    template <typename Write>
    static std::string Pem(Write write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // Copied before BIO_free, because data points into the BIO's own memory.
        std::string text(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        return text;
    }
};

class TlsRelay {
public:
    TlsRelay(const TestCertificate& certificate, uint16_t backendPort)
        : tls_(boost::asio::ssl::context::tls_server), acceptor_(io_), backendPort_(backendPort) {
        tls_.use_certificate_chain(boost::asio::buffer(certificate.certificatePem));
        tls_.use_private_key(boost::asio::buffer(certificate.keyPem), boost::asio::ssl::context::pem);
        // Port 0 lets the system pick a free one, which port() reads back.
        const boost::asio::ip::tcp::endpoint at(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(at.protocol());
        acceptor_.bind(at);
        acceptor_.listen();
        // The first accept is queued before the thread starts, since run() returns at once when it
        // has no work.
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~TlsRelay() {
        // Does not wait for open connections; after the join no handler runs while the members are
        // destroyed.
        io_.stop();
        thread_.join();
    }

    uint16_t port() const { return acceptor_.local_endpoint().port(); }
    // Connections whose TLS handshake failed (the client refused the certificate, or spoke no TLS).
    int refusedHandshakes() const { return refused_; }

private:
    using Tls = boost::asio::ssl::stream<boost::asio::ip::tcp::socket>;
    // One relayed connection. Nothing lists it: the shared pointers in its pending handlers keep
    // it alive until both loops have ended.
    struct Pair : std::enable_shared_from_this<Pair> {
        Pair(std::shared_ptr<Tls> front, boost::asio::ip::tcp::socket back)
            : front(std::move(front)), back(std::move(back)) {}
        std::shared_ptr<Tls> front;
        boost::asio::ip::tcp::socket back;
        std::array<char, 16384> up{};
        std::array<char, 16384> down{};
        // An end of stream or an error on either side ends both directions. The other loop's
        // pending operation then fails and calls this again, which the ignored error codes allow.
        void Close() {
            boost::system::error_code ignored;
            front->lowest_layer().close(ignored);
            back.close(ignored);
        }
        // The next read starts after the last chunk is fully written, so the buffer is not
        // overwritten while in use and a slow receiver holds the sender back.
        void Up() {
            front->async_read_some(boost::asio::buffer(up), [self = shared_from_this()](auto ec, std::size_t n) {
                if (ec) return self->Close();
                boost::asio::async_write(self->back, boost::asio::buffer(self->up.data(), n),
                                         [self](auto wec, std::size_t) { wec ? self->Close() : self->Up(); });
            });
        }
        void Down() {
            back.async_read_some(boost::asio::buffer(down), [self = shared_from_this()](auto ec, std::size_t n) {
                if (ec) return self->Close();
                boost::asio::async_write(*self->front, boost::asio::buffer(self->down.data(), n),
                                         [self](auto wec, std::size_t) { wec ? self->Close() : self->Down(); });
            });
        }
    };

    void Accept() {
        acceptor_.async_accept([this](boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
            if (ec) return;
            auto front = std::make_shared<Tls>(std::move(socket), tls_);
            front->async_handshake(boost::asio::ssl::stream_base::server, [this, front](boost::system::error_code hec) {
                if (hec) {
                    ++refused_;
                    return;
                }
                boost::asio::ip::tcp::socket back(io_);
                boost::system::error_code cec;
                back.connect({boost::asio::ip::make_address("127.0.0.1"), backendPort_}, cec);
                if (cec) return;
                auto pair = std::make_shared<Pair>(front, std::move(back));
                pair->Up();
                pair->Down();
            });
            // Takes the next client without waiting for this one's handshake.
            Accept();
        });
    }

    boost::asio::io_context io_;
    boost::asio::ssl::context tls_;
    boost::asio::ip::tcp::acceptor acceptor_;
    uint16_t backendPort_;
    std::atomic<int> refused_{0};
    std::thread thread_;
};

}  // namespace test_support
