/*
 * Builds the usage text from a fixed table, one line per command-line option.
 */
#include "HelpText.h"

namespace mattivo {

const wchar_t* const kHelpTitle = L"-------帮助说明--------";

std::wstring HelpText() {
    // The option names appear in lower case, as ApplyOption and CheckParam compare them after case
    // folding. The first entry is a heading, not an option.
    static const wchar_t* const kLines[] = {
        L"参数表:",
        L"    -imp        --->背景图输入地址",
        L"    -vp         --->原绿幕视频输入地址",
        L"    -bp         --->背景音乐输入地址",
        L"    -rgb        --->指定rgb颜色分量（输入示例\"155,155,155\"）",
        L"    -threshold  --->抠像阈值（范围0~0.4，输入示例\"0.15\"）",
        L"    -loop       --->BGM是否循环？（0 or 1，默认为1）",
        L"    -vol        --->BGM音量大小(0~10)",
        L"    -sz         --->视频尺寸(宽高比类型,如16:9即169,4:3即43)",
        L"    -ratio      --->分辨率(输入横向即可)",
        L"    -pos        --->视频坐标(默认撑满,输入示例\"0.25,0.25,0.75,0.75\"即为居中1/4屏)",
        L"    -out        --->视频输出地址",
        L"    -progress   --->导出进度文件地址(.txt)",
    };
    std::wstring text;
    for (const wchar_t* line : kLines) {
        // Testing for an empty text puts the separator only between lines.
        if (!text.empty()) text += L"\r\n";
        text += line;
    }
    return text;
}

}  // namespace mattivo
