// Turns the platform's accessibility on in a test, as a running screen
// reader does. Qt passes accessibility events on (to an update handler too)
// only while it is on, and offers no public switch; its own accessibility
// tests use the platform integration's accessibility object, whose two
// entry points are declared here as Qt exports them.
#pragma once

class QPlatformAccessibility {
public:
    void setActive(bool active);
};

class QPlatformIntegration {
public:
    QPlatformAccessibility *accessibility() const;
};

class QGuiApplicationPrivate {
public:
    static QPlatformIntegration *platform_integration;
};

// Call once a QGuiApplication exists.
inline void TurnAccessibilityOn()
{
    QGuiApplicationPrivate::platform_integration->accessibility()->setActive(true);
}
