#pragma once

#include "report/output.h"

namespace vt::test {

// Keeps every document the program sends out, with how it was sent, its pages laid out whole;
// installs itself for its lifetime.
class CapturedOutput : public Output
{
public:
    CapturedOutput() { setOutput(this); }
    ~CapturedOutput() override { setOutput(nullptr); }
    void deliver(const LaidOutDocument& document, OutputMode mode, const QString&) override
    {
        delivered.append({document.whole(), mode});
    }
    QList<std::pair<LaidOutDocument, OutputMode>> delivered;
};

} // namespace vt::test
