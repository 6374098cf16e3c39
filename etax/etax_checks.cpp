#include "etax/etax_checks.h"

#include "etax/etax_xml.h"
#include "etax/etda_resources.h"
#include "etax/libxml_cast.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <memory>
#include <mutex>

namespace vt {
namespace {

using xml::Q;
using xml::X;

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

const char kSchematronNs[] = "http://purl.oclc.org/dsdl/schematron";

QString Simplified(const QString& text)
{
    return text.simplified();
}

QString ElementPath(xmlNode* node)
{
    if (!node)
        return QStringLiteral("/");
    xmlChar* path = xmlGetNodePath(node);
    QString out = Q(path);
    xmlFree(path);
    return out;
}

// The kinds' parsed schemas, kept for the life of the program: reading one takes most of a second.
struct ParsedSchemas
{
    std::mutex guard;
    QHash<QString, xmlSchema*> byStem;
    ~ParsedSchemas()
    {
        for (xmlSchema* schema : std::as_const(byStem))
            xmlSchemaFree(schema);
    }
};

xmlSchema* SchemaFor(const QString& stem)
{
    static ParsedSchemas parsed;
    const std::lock_guard lock(parsed.guard);
    QHash<QString, xmlSchema*>& schemas = parsed.byStem;
    if (auto found = schemas.constFind(stem); found != schemas.constEnd())
        return *found;
    InstallEtdaResourceReader();
    const QByteArray url = EtdaStandardFile(stem + QStringLiteral("_CrossIndustryInvoice_2p0.xsd")).toUtf8();
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(url.constData());
    xmlSchema* schema = parser ? xmlSchemaParse(parser) : nullptr;
    xmlSchemaFreeParserCtxt(parser);
    schemas.insert(stem, schema);
    return schema;
}

void CollectSchemaError(void* context, xmlError* error)
{
    auto* findings = static_cast<ETaxFindings*>(context);
    const QString element = error->node ? ElementPath(static_cast<xmlNode*>(error->node)) : QString();
    findings->append({element, QStringLiteral("XML Schema"), Simplified(QString::fromUtf8(error->message))});
}

void CheckSchema(xmlDoc* doc, const QString& stem, ETaxFindings& findings)
{
    xmlSchema* schema = SchemaFor(stem);
    if (!schema) {
        findings.append({QString(), QStringLiteral("XML Schema"), QStringLiteral("อ่านโครงสร้างมาตรฐานไม่ได้")});
        return;
    }
    xmlSchemaValidCtxt* validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validator, CollectSchemaError, &findings);
    xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
}

bool IsSchematron(xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, X(kSchematronNs))
           && xmlStrEqual(node->name, X(name));
}

QString Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, X(name));
    QString out = Q(value);
    xmlFree(value);
    return out;
}

QString Text(xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    QString out = Q(value);
    xmlFree(value);
    return out;
}

bool Test(xmlXPathContext* xpath, xmlNode* node, const QString& test)
{
    xpath->node = node;
    const QByteArray expression = test.toUtf8();
    xmlXPathObject* result = xmlXPathEvalExpression(X(expression), xpath);
    const bool value = result && xmlXPathCastToBoolean(result);
    xmlXPathFreeObject(result);
    return value;
}

// ISO Schematron, the part the standard's rule files use: patterns of rules, a rule's context an
// XPath pattern, a node taken by the first rule of a pattern whose context matches it, and its
// asserts (fail when false) and reports (fail when true) evaluated on that node.
void CheckRules(xmlDoc* doc, const QString& stem, ETaxFindings& findings)
{
    InstallEtdaResourceReader();
    const QByteArray url = EtdaStandardFile(stem + QStringLiteral("_Schematron_2p0.sch")).toUtf8();
    DocPtr rules(xmlReadFile(url.constData(), nullptr, XML_PARSE_NONET));
    if (!rules) {
        findings.append({QString(), QStringLiteral("Schematron"), QStringLiteral("อ่านกฎของมาตรฐานไม่ได้")});
        return;
    }
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> xpath(xmlXPathNewContext(doc),
                                                                             xmlXPathFreeContext);
    xmlNode* schema = xmlDocGetRootElement(rules.get());
    for (xmlNode* child = schema->children; child; child = child->next) {
        if (IsSchematron(child, "ns"))
            xmlXPathRegisterNs(xpath.get(), X(Attribute(child, "prefix").toUtf8()), X(Attribute(child, "uri").toUtf8()));
    }
    static const QRegularExpression ruleId(QStringLiteral("^([A-Za-z]+(?:-[A-Za-z]+)*-\\d+)\\s*(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (xmlNode* pattern = schema->children; pattern; pattern = pattern->next) {
        if (!IsSchematron(pattern, "pattern"))
            continue;
        QSet<xmlNode*> taken;
        for (xmlNode* rule = pattern->children; rule; rule = rule->next) {
            if (!IsSchematron(rule, "rule"))
                continue;
            const QString context = Attribute(rule, "context").trimmed();
            QList<xmlNode*> nodes;
            if (context == QStringLiteral("/")) {
                nodes.append(reinterpret_cast<xmlNode*>(doc));
            } else {
                xpath->node = reinterpret_cast<xmlNode*>(doc);
                const QByteArray expression =
                    (context.startsWith(QLatin1Char('/')) ? context : QStringLiteral("//") + context).toUtf8();
                xmlXPathObject* matched = xmlXPathEvalExpression(X(expression), xpath.get());
                if (matched && matched->nodesetval) {
                    for (int i = 0; i < matched->nodesetval->nodeNr; ++i)
                        nodes.append(matched->nodesetval->nodeTab[i]);
                }
                xmlXPathFreeObject(matched);
            }
            for (xmlNode* node : nodes) {
                if (taken.contains(node))
                    continue;
                taken.insert(node);
                for (xmlNode* check = rule->children; check; check = check->next) {
                    const bool isReport = IsSchematron(check, "report");
                    if (!isReport && !IsSchematron(check, "assert"))
                        continue;
                    if (Test(xpath.get(), node, Attribute(check, "test")) != isReport)
                        continue;
                    const QString text = Simplified(Text(check));
                    const auto id = ruleId.match(text);
                    findings.append({node->type == XML_DOCUMENT_NODE ? QStringLiteral("/") : ElementPath(node),
                                     id.hasMatch() ? id.captured(1) : QStringLiteral("Schematron"),
                                     id.hasMatch() ? id.captured(2) : text});
                }
            }
        }
    }
}

// A processing instruction (a style sheet, a schema reference) asks whoever reads the document to
// fetch or run something from outside it; ETDA's checker refuses them, and so do we.
void CheckProcessingInstructions(xmlNode* node, ETaxFindings& findings)
{
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_PI_NODE)
            findings.append({ElementPath(child), QStringLiteral("XML-PI"),
                             QStringLiteral("มีคำสั่งประมวลผล <?%1?> ซึ่งเอกสาร e-Tax ต้องไม่มี").arg(Q(child->name))});
        else if (child->type == XML_ELEMENT_NODE)
            CheckProcessingInstructions(child, findings);
    }
}

} // namespace

QString ETaxFinding::message() const
{
    return QStringLiteral("เอกสาร e-Tax ไม่ผ่านการตรวจ: %1 ผิดกฎ %2 ... %3").arg(element.isEmpty() ? QStringLiteral("/") : element, rule, text);
}

QString ETaxFindingsMessage(const ETaxFindings& findings)
{
    QStringList lines;
    for (const ETaxFinding& finding : findings)
        lines.append(finding.message());
    return lines.join(QLatin1Char('\n'));
}

ETaxFindings CheckETaxXml(const QByteArray& xml)
{
    ETaxFindings findings;
    InstallEtdaResourceReader();
    DocPtr doc(xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "etax.xml", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        findings.append({QString(), QStringLiteral("XML"), QStringLiteral("ไม่ใช่ XML ที่อ่านได้")});
        return findings;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    QString stem;
    for (ETaxKind kind : {ETaxKind::TaxInvoice, ETaxKind::Receipt, ETaxKind::DebitCreditNote, ETaxKind::CancellationNote}) {
        if (root && Q(root->name) == ETaxKindStem(kind) + QStringLiteral("_CrossIndustryInvoice"))
            stem = ETaxKindStem(kind);
    }
    if (stem.isEmpty()) {
        findings.append({root ? QLatin1Char('/') + Q(root->name) : QString(), QStringLiteral("XML Schema"),
                         QStringLiteral("ไม่ใช่เอกสารชนิดที่มาตรฐานกำหนด")});
        return findings;
    }
    CheckProcessingInstructions(reinterpret_cast<xmlNode*>(doc.get()), findings);
    CheckSchema(doc.get(), stem, findings);
    CheckRules(doc.get(), stem, findings);
    return findings;
}

} // namespace vt
