#pragma once

#include <QString>

#include <functional>
#include <optional>

// The bridge to a hosting web page. This program never runs inside a page, so the bridge it
// uses answers every call with "not available" and the callers take their fallbacks (platform
// detection outside a page, no page address for the proxy rule). Tests put in a bridge that
// answers, to reach the browser-page platform.
class PageBridge
{
public:
    virtual ~PageBridge() = default;
    // Runs a script in the page; no value when there is no page.
    virtual std::optional<QString> call(const QString &script) = 0;
    // Registers a callback the page can call by name; false when there is no page.
    virtual bool addCallback(const QString &name, std::function<void(int, int)> callback) = 0;
    // The launch parameters the page hands over (name and value); empty without a page.
    virtual std::optional<QString> parameter(const QString &name) const = 0;
};

class NullPageBridge : public PageBridge
{
public:
    std::optional<QString> call(const QString &) override;
    bool addCallback(const QString &, std::function<void(int, int)>) override { return false; }
    std::optional<QString> parameter(const QString &) const override { return std::nullopt; }
};
