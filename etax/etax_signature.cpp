#include "etax/etax_signature.h"

#include "etax/libxml_cast.h"

#include <QCryptographicHash>
#include <QFile>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <memory>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace vt {
namespace {

using xml::Q;
using xml::X;

const char kXades[] = "http://uri.etsi.org/01903/v1.3.2#";
const char kDsig[] = "http://www.w3.org/2000/09/xmldsig#";
const char kSignatureId[] = "xmldsig-etax";
const char kSignedPropertiesId[] = "xmldsig-etax-signedprops";

// Failures reach the user as one Thai message; the library's own trace (which names the
// certificate file) stays out of the terminal.
void QuietErrors(const char*, int, const char*, const char*, const char*, int, const char*) {}

bool InitXmlSec()
{
    static bool ready = false;
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSecErrorsSetCallback(QuietErrors);
        ready = xmlSecInit() >= 0 && xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
    });
    return ready;
}

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

QByteArray CertificateDer(X509* certificate)
{
    const int size = i2d_X509(certificate, nullptr);
    if (size <= 0)
        return {};
    QByteArray der(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(certificate, &out);
    return der;
}

QString IssuerName(X509* certificate)
{
    // RFC 2253 order, as XML signatures name an issuer
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    X509_NAME_print_ex(bio.get(), X509_get_issuer_name(certificate), 0, XN_FLAG_RFC2253);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    QString out = QString::fromUtf8(data, static_cast<qsizetype>(length));
    return out;
}

QString SerialNumber(X509* certificate)
{
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get_serialNumber(certificate), nullptr);
    char* text = BN_bn2dec(number);
    QString out = QString::fromLatin1(text);
    OPENSSL_free(text);
    BN_free(number);
    return out;
}

xmlNode* Add(xmlNode* parent, xmlNs* ns, const char* name, const QString& text = {})
{
    return xmlNewTextChild(parent, ns, X(name), text.isNull() ? nullptr : X(text.toUtf8()));
}

// The XAdES qualifying properties: what the signature signs besides the document itself.
xmlNode* AddQualifyingProperties(xmlNode* signature, X509* certificate, const QDateTime& signingTime)
{
    xmlNode* object = xmlSecAddChild(signature, X("Object"), X(kDsig));
    xmlNode* qualifying = xmlNewChild(object, nullptr, X("QualifyingProperties"), nullptr);
    xmlNs* xades = xmlNewNs(qualifying, X(kXades), X("xades"));
    xmlSetNs(qualifying, xades);
    xmlNewProp(qualifying, X("Target"), X(QByteArray("#") + kSignatureId));
    xmlNode* signedProperties = Add(qualifying, xades, "SignedProperties");
    xmlAttr* id = xmlNewProp(signedProperties, X("Id"), X(kSignedPropertiesId));
    xmlAddID(nullptr, signature->doc, X(kSignedPropertiesId), id);
    xmlNode* signatureProperties = Add(signedProperties, xades, "SignedSignatureProperties");
    Add(signatureProperties, xades, "SigningTime", signingTime.toOffsetFromUtc(signingTime.offsetFromUtc()).toString(Qt::ISODate));
    xmlNode* cert = Add(Add(signatureProperties, xades, "SigningCertificate"), xades, "Cert");
    xmlNode* digest = Add(cert, xades, "CertDigest");
    xmlNs* ds = xmlSearchNsByHref(signature->doc, signature, X(kDsig));
    xmlNewProp(Add(digest, ds, "DigestMethod"), X("Algorithm"), X("http://www.w3.org/2001/04/xmlenc#sha256"));
    Add(digest, ds, "DigestValue",
        QString::fromLatin1(QCryptographicHash::hash(CertificateDer(certificate), QCryptographicHash::Sha256).toBase64()));
    xmlNode* issuerSerial = Add(cert, xades, "IssuerSerial");
    Add(issuerSerial, ds, "X509IssuerName", IssuerName(certificate));
    Add(issuerSerial, ds, "X509SerialNumber", SerialNumber(certificate));
    return signedProperties;
}

} // namespace

ETaxSigning SignETaxXml(const QByteArray& xml, const QString& pkcs12File, const QByteArray& password,
                        const QDateTime& signingTime)
{
    using namespace etax_signature_texts;
    if (!InitXmlSec())
        return {{}, kCannotSign};
    QFile file(pkcs12File);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, kCannotReadCertificate.arg(pkcs12File)};
    const QByteArray pkcs12 = file.readAll();
    xmlSecKey* key = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(pkcs12.constData()),
                                                  static_cast<xmlSecSize>(pkcs12.size()), xmlSecKeyDataFormatPkcs12,
                                                  password.constData(), nullptr, nullptr);
    if (!key)
        return {{}, kCannotReadCertificate.arg(pkcs12File)};
    std::unique_ptr<xmlSecKey, decltype(&xmlSecKeyDestroy)> keyOwner(key, xmlSecKeyDestroy);
    xmlSecKeyData* x509 = xmlSecKeyGetData(key, xmlSecOpenSSLKeyDataX509Id);
    X509* certificate = x509 ? xmlSecOpenSSLKeyDataX509GetKeyCert(x509) : nullptr;
    if (!certificate)
        return {{}, kCannotReadCertificate.arg(pkcs12File)};

    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr,
                                                       XML_PARSE_NONET));
    if (!doc)
        return {{}, kCannotSign};
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* signature = xmlSecTmplSignatureCreateNsPref(doc.get(), xmlSecTransformInclC14NId,
                                                         xmlSecTransformRsaSha256Id, X(kSignatureId), X("ds"));
    xmlAddChild(root, signature);
    xmlNode* whole = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr, X(""), nullptr);
    xmlSecTmplReferenceAddTransform(whole, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(whole, xmlSecTransformInclC14NId);
    xmlNode* properties = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr,
                                                          X(QByteArray("#") + kSignedPropertiesId),
                                                          X("http://uri.etsi.org/01903#SignedProperties"));
    xmlSecTmplReferenceAddTransform(properties, xmlSecTransformInclC14NId);
    xmlNode* keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(keyInfo));
    AddQualifyingProperties(signature, certificate, signingTime);

    std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> context(xmlSecDSigCtxCreate(nullptr),
                                                                           xmlSecDSigCtxDestroy);
    context->signKey = keyOwner.release();
    if (xmlSecDSigCtxSign(context.get(), signature) < 0)
        return {{}, kCannotSign};
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &text, &size, "UTF-8");
    QByteArray out(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return {out, {}};
}

} // namespace vt
