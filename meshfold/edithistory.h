#pragma once

// An edit history without depth limit: the steps and the count of those up to and including the
// current one. A push after undos drops the steps beyond the current one.
#include <opencv2/core.hpp>

#include <vector>

namespace Meshfold {

template <typename Step>
class EditHistory
{
public:
    // Records step as the new current one.
    void push(const Step &step)
    {
        if (m_count == int(m_steps.size())) {
            m_steps.push_back(step);
        } else {
            m_steps[size_t(m_count)] = step;
            m_steps.resize(size_t(m_count) + 1);
        }
        ++m_count;
    }
    bool canUndo() const { return m_count > 1; }
    bool canRedo() const { return m_count < int(m_steps.size()); }
    // The step to load after going back one, null at the first.
    const Step *undo()
    {
        if (!canUndo())
            return nullptr;
        --m_count;
        return &m_steps[size_t(m_count) - 1];
    }
    // The step to load after going forward one, null at the last.
    const Step *redo()
    {
        if (!canRedo())
            return nullptr;
        ++m_count;
        return &m_steps[size_t(m_count) - 1];
    }
    int count() const { return m_count; }
    int size() const { return int(m_steps.size()); }

private:
    std::vector<Step> m_steps;
    int m_count = 0;
};

// One step of the kinds that keep an anchor list and a control list.
struct PointLists {
    std::vector<cv::Point2d> anchors;
    std::vector<cv::Point2d> controls;
};

} // namespace Meshfold
