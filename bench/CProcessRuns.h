#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whole processes timed from outside, so that start-up, reading and exit all count.

struct CRun {
    double m_dSeconds;  // wall clock
    double m_dCpu;      // user and system
    long m_nPeakKb;
};

// Runs the command in dir with its output thrown away; ends this process when the command cannot
// be started or exits with more than 1.
CRun Run(const std::filesystem::path& dir, const std::vector<std::string>& command);

double Median(std::vector<double> values);

struct CComparison {
    double m_dA;      // median seconds
    double m_dB;
    double m_dCpuA;   // median CPU seconds (user and system): less moved by other work on the machine
    double m_dCpuB;
    double m_dRatio;  // median of the ratios of runs made one after the other
    long m_nPeakKbA;
};

// The runs of A and B, made in turn.
struct CPairedRuns {
    std::vector<double> m_vA, m_vB, m_vCpuA, m_vCpuB, m_vRatio;
    long m_nPeakKbA = 0;

    void Add(const std::filesystem::path& dir, const std::vector<std::string>& a, const std::vector<std::string>& b);
    CComparison Medians() const;
};

// A and B in turn, nRuns times each, after one run of each that is not counted.
CComparison Compare(const std::filesystem::path& dir, const std::vector<std::string>& a,
                    const std::vector<std::string>& b, int nRuns);
