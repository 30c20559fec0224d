#pragma once

#include <platform/HidManager.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A scripted HID device: fixed properties; reports are delivered when the test sends them.
class SimulatedHidDevice final : public HidDevice {
public:
    explicit SimulatedHidDevice(std::map<std::string, HidProperty> properties) : properties_(std::move(properties)) {}

    HidProperty property(std::string_view key) const override;
    void setInputReportHandler(std::size_t capacity, InputReportHandler handler) override;
    void clearInputReportHandler() override { handler_ = nullptr; }

    // Delivers one report when a handler is registered; false when none is.
    bool sendReport(std::uint32_t reportID, std::vector<std::uint8_t> bytes);
    bool hasHandler() const { return static_cast<bool>(handler_); }
    // Buffer sizes of every registration, in order.
    const std::vector<std::size_t>& registeredCapacities() const { return capacities_; }

private:
    std::map<std::string, HidProperty> properties_;
    InputReportHandler handler_;
    std::vector<std::size_t> capacities_;
};

// A HID system with scripted devices. Its factory makes managers that see the devices present,
// report arrivals and removals while open, and honour the matching set.
class SimulatedHidSystem {
public:
    // What the next managers do: made or not, and the result of open().
    bool createSucceeds = true;
    std::int32_t openResult = 0;

    std::shared_ptr<SimulatedHidDevice> addDevice(std::map<std::string, HidProperty> properties);
    // Adds a present device and reports it to every open manager.
    std::shared_ptr<SimulatedHidDevice> arrive(std::map<std::string, HidProperty> properties);
    void remove(const std::shared_ptr<SimulatedHidDevice>& device);

    HidManagerFactory factory();
    std::size_t openManagerCount() const;
    // The matching set of the last manager made.
    std::vector<HidMatch> lastMatching() const;

    SimulatedHidSystem();
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform::testing
