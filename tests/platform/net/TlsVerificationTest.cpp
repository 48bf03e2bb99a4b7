#include "AnswerCatcher.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <thread>

namespace platform::net {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// A certificate for 127.0.0.1 that nobody vouches for.
std::unique_ptr<X509, CertificateDeleter> selfSignedCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_sign(certificate.get(), key, EVP_sha256());
    return certificate;
}

class TlsVerificationTest : public testsupport::FreshHomeTest {};

TEST_F(TlsVerificationTest, AServerWhoseCertificateIsNotTrustedIsRefused) {
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    ASSERT_TRUE(key);
    const auto certificate = selfSignedCertificate(key.get());
    httplib::SSLServer server(certificate.get(), key.get());
    bool answered = false;
    server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        answered = true;
        response.set_content("secret", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { server.listen_after_bind(); });

    nettest::AnswerCatcher<std::string> answer;
    HttpClient::shared().requestData(HttpRequest::get("https://127.0.0.1:" + std::to_string(port) + "/"),
                                     answer.completion());
    const bool arrived = answer.wait();
    server.stop();
    listener.join();

    ASSERT_TRUE(arrived);
    ASSERT_FALSE(answer.result().ok());
    EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::secureConnectionFailed);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace platform::net
