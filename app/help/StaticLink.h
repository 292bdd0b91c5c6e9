// A text label that works as a link: drawn underlined in the link colour (blue, purple once
// visited) with a hand cursor; a left click opens its link (a web or mail address) with the
// desktop's handler. A label without a link of its own opens its text.
#pragma once

#include <QColor>
#include <QLabel>

#include <functional>
#include <string>

class CStaticLink : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kUnvisited{0, 0, 255};
    static inline const QColor kVisited{128, 0, 128};

    explicit CStaticLink(const std::string& link = std::string(), QWidget* parent = nullptr);

    const std::string& Link() const { return m_Link; }
    void SetLink(const std::string& link) { m_Link = link; }
    QColor Colour() const { return m_Colour; }

    // Opens the link: above 32 when it was handed on, 32 or less when nothing could open it.
    // Replaceable (tests answer it).
    std::function<int(const std::string& link)> Open;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetColour(const QColor& colour);

    std::string m_Link;
    QColor m_Colour = kUnvisited;
};
