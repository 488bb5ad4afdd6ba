<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>文件列表</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>更名方式</source>
        <translation>How to rename</translation>
    </message>
    <message>
        <source>文件夹中的文件（列表1）</source>
        <translation>Files in the folder (list 1)</translation>
    </message>
    <message>
        <source>要更名的文件（列表2）</source>
        <translation>Files to rename (list 2)</translation>
    </message>
    <message>
        <source>新文件名</source>
        <translation>New file name</translation>
    </message>
    <message>
        <source>新后缀</source>
        <translation>New extension</translation>
    </message>
    <message>
        <source>要替换的字符</source>
        <translation>Text to replace</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>文件单选</source>
        <translation>Take the selected file</translation>
    </message>
    <message>
        <source>文件全选</source>
        <translation>Take all files</translation>
    </message>
    <message>
        <source>单项去除</source>
        <translation>Remove the selected entry</translation>
    </message>
    <message>
        <source>全部去除</source>
        <translation>Remove all entries</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>显示本帮助后退出。</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>显示版本后退出。</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>一次为一个文件夹中的多个文件批量更名。
给出文件夹时，窗口打开后即载入它，如同把它拖放到列表上；给出多个时，载入最后一个文件夹。
每个 Qt 程序都接受的选项（如 -platform、-style）同样可用。</source>
        <translation>Renames many files of one folder in a single pass.
Given a folder, the window opens with it loaded, as if it had been dropped onto a list; given several, the last folder is loaded.
The options every Qt program takes (such as -platform, -style) work too.</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>要载入的文件夹，可为相对于当前文件夹的路径。</source>
        <translation>The folder to load; a path relative to the current folder works too.</translation>
    </message>
    <message>
        <source>[文件夹]</source>
        <translation>[folder]</translation>
    </message>
</context>
<context>
    <name>ListModel</name>
    <message>
        <source>拍摄于 %1</source>
        <translation>Taken %1</translation>
    </message>
    <message>
        <source>(取自文件名)</source>
        <translation>(from the file name)</translation>
    </message>
    <message>
        <source>修改于 %1</source>
        <translation>Modified %1</translation>
    </message>
    <message>
        <source>已校正 %1</source>
        <translation>corrected %1</translation>
    </message>
</context>
<context>
    <name>ProgressDialogReporter</name>
    <message>
        <source>正在更名… %1 / %2</source>
        <translation>Renaming… %1 / %2</translation>
    </message>
    <message>
        <source>正在撤销… %1 / %2</source>
        <translation>Undoing… %1 / %2</translation>
    </message>
    <message>
        <source>正在读取日期… %1 / %2</source>
        <translation>Reading dates… %1 / %2</translation>
    </message>
    <message>
        <source>正在读取文件夹… %1</source>
        <translation>Reading the folder… %1</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>StampFormat</name>
    <message>
        <source>yyyy年MM月dd日_HH时mm分ss秒</source>
        <translation>MMMM d yyyy, HH.mm.ss</translation>
    </message>
    <message>
        <source>按此时间格式得到的文字为空</source>
        <translation>This time format gives no text</translation>
    </message>
    <message>
        <source>时间格式含有文件名中不允许的字符：%1</source>
        <translation>The time format gives characters that a file name may not hold: %1</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>程序制作:Zarnoth  QQ:%1  &lt;点此打开作者空间&gt;</source>
        <translation>Made by Zarnoth  QQ: %1  &lt;click to open the author&apos;s page&gt;</translation>
    </message>
    <message>
        <source>&lt;点此打开路径&gt;  %1</source>
        <translation>&lt;click to open the folder&gt;  %1</translation>
    </message>
</context>
<context>
    <name>Wording</name>
    <message>
        <source>%1 -&gt; %2：%3</source>
        <translation>%1 -&gt; %2: %3</translation>
    </message>
    <message>
        <source>已更名 %1 个文件，未改变 %2 个，失败 %3 个。</source>
        <translation>Renamed: %1, unchanged: %2, failed: %3.</translation>
    </message>
    <message>
        <source>已停止：已更名 %1 个文件，未改变 %2 个，失败 %3 个，未处理 %4 个。</source>
        <translation>Stopped. Renamed: %1, unchanged: %2, failed: %3, not reached: %4.</translation>
    </message>
    <message>
        <source>请先从列表1中选出要操作的文件</source>
        <translation>First choose the files to rename from list 1</translation>
    </message>
    <message>
        <source>请先选择文件夹</source>
        <translation>Choose a folder first</translation>
    </message>
    <message>
        <source>请输入要更改的文件名</source>
        <translation>Enter the new file name</translation>
    </message>
    <message>
        <source>请输入要更改的文件后缀</source>
        <translation>Enter the new extension</translation>
    </message>
    <message>
        <source>请将替换的字符输入完整</source>
        <translation>Enter the text to replace</translation>
    </message>
    <message>
        <source>没有可以撤销的更名</source>
        <translation>There is no rename to undo</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>无法读取文件夹：%1，%2</source>
        <translation>Cannot read the folder %1: %2</translation>
    </message>
    <message>
        <source>操作未能完成</source>
        <translation>The operation could not be completed</translation>
    </message>
    <message>
        <source>将把上次更名的 %1 个文件改回原名，是否继续？</source>
        <translation>The %1 files renamed last will get their old names back. Continue?</translation>
    </message>
    <message>
        <source>命令执行完毕，是否要打开文件夹查看？</source>
        <translation>Done. Open the folder to see the files?</translation>
    </message>
    <message>
        <source>……</source>
        <translation>…</translation>
    </message>
    <message>
        <source>对话框</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>目标文件已存在</source>
        <translation>the target file exists</translation>
    </message>
    <message>
        <source>文件已不存在</source>
        <translation>the file no longer exists</translation>
    </message>
    <message>
        <source>文件名不允许</source>
        <translation>the name is not allowed</translation>
    </message>
    <message>
        <source>拒绝访问</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>文件系统只读</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>不能跨设备移动</source>
        <translation>cannot move to another device</translation>
    </message>
    <message>
        <source>读写出错</source>
        <translation>read or write error</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>文件正被使用</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>链接过多</source>
        <translation>too many links</translation>
    </message>
    <message>
        <source>不是文件夹</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>系统错误（代码 %1）</source>
        <translation>system error (code %1)</translation>
    </message>
    <message>
        <source>名称未改变</source>
        <translation>the name stays the same</translation>
    </message>
    <message>
        <source>%1（该文件在列表中靠后，尚未改名）</source>
        <translation>%1 (held by a file later in the list, not renamed yet)</translation>
    </message>
    <message>
        <source>%1（与列表中靠前的文件新名相同）</source>
        <translation>%1 (the same new name as a file earlier in the list)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>表达式对此文件名过于复杂</source>
        <translation>The pattern is too complex for this file name</translation>
    </message>
    <message>
        <source>替换文本有误（第 %1 个字符）：%2</source>
        <translation>Error in the replacement (character %1): %2</translation>
    </message>
    <message>
        <source>正则表达式有误（第 %1 个字符）：%2</source>
        <translation>Error in the regular expression (character %1): %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>
请用 quorvane --help 查看用法。
</source>
        <translation>
See quorvane --help for how to use it.
</translation>
    </message>
</context>
<context>
    <name>quorvane::DeviceClockDialog</name>
    <message>
        <source>未知设备</source>
        <translation>Unknown device</translation>
    </message>
    <message>
        <source>已将 %1 的时间校正 %2</source>
        <translation>The clock of %1 is now corrected by %2</translation>
    </message>
    <message>
        <source>校正设备时间</source>
        <translation>Correct Device Clocks</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>文件数</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>最早拍摄</source>
        <translation>Earliest</translation>
    </message>
    <message>
        <source>最晚拍摄</source>
        <translation>Latest</translation>
    </message>
    <message>
        <source>校正</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>正负号、小时（至多 48）、分、秒，如 -0:03:20</source>
        <translation>A sign, hours (up to 48), minutes and seconds, such as -0:03:20</translation>
    </message>
    <message>
        <source>校正只用于排序和按拍摄时间命名，不写入文件。</source>
        <translation>The corrections only order and name the files; nothing is written into them.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quorvane::FindBox</name>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
</context>
<context>
    <name>quorvane::FolderBrowser</name>
    <message>
        <source>浏览文件夹</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>文件夹路径</source>
        <translation>Folder path</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quorvane::MainWindow</name>
    <message>
        <source>列表1：显示路径中的文件 &lt;支持文件夹拖放&gt;</source>
        <translation>List 1: the files in the folder &lt;drop a folder here&gt;</translation>
    </message>
    <message>
        <source>文件单选</source>
        <translation>Take the selected file</translation>
    </message>
    <message>
        <source>文件全选</source>
        <translation>Take all files</translation>
    </message>
    <message>
        <source>单项去除</source>
        <translation>Remove the selected entry</translation>
    </message>
    <message>
        <source>全部去除</source>
        <translation>Remove all entries</translation>
    </message>
    <message>
        <source>列表2：显示要更名及已更名的文件 &lt;支持文件夹拖放&gt;</source>
        <translation>List 2: the files to rename and renamed &lt;drop a folder here&gt;</translation>
    </message>
    <message>
        <source>修改前缀为</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>修改后缀为</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>将文件名中的字符</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>with</translation>
    </message>
    <message>
        <source>选择文件夹</source>
        <translation>Choose Folder</translation>
    </message>
    <message>
        <source>刷新文件列表</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>当路径中的文件改变时可更新到列表1</source>
        <translation>Read the folder again into list 1 when its files have changed</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>清空所有已操作的项目</source>
        <translation>Clear everything worked on</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>执行更名操作</source>
        <translation>Rename the files</translation>
    </message>
    <message>
        <source>请选择文件夹路径：</source>
        <translation>Choose the folder:</translation>
    </message>
    <message>
        <source>撤销上次更名</source>
        <translation>Undo the Last Rename</translation>
    </message>
    <message>
        <source>排序方式</source>
        <translation>Sort By</translation>
    </message>
    <message>
        <source>拍摄日期</source>
        <translation>Date Taken</translation>
    </message>
    <message>
        <source>修改日期</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>倒序</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>编号格式…</source>
        <translation>Number Format…</translation>
    </message>
    <message>
        <source>同名文件共用编号</source>
        <translation>One Number for Files of One Shot</translation>
    </message>
    <message>
        <source>校正设备时间…</source>
        <translation>Correct Device Clocks…</translation>
    </message>
    <message>
        <source>对齐所选两项的时间</source>
        <translation>Align the Two Selected Times</translation>
    </message>
    <message>
        <source>这两项无法对齐：须是两台设备拍摄、读得出拍摄时间的文件</source>
        <translation>These two cannot be aligned: they must be files of two devices whose times taken can be read</translation>
    </message>
</context>
<context>
    <name>quorvane::NumberFormatDialog</name>
    <message>
        <source>编号格式</source>
        <translation>Number Format</translation>
    </message>
    <message>
        <source>按序号</source>
        <translation>By sequence</translation>
    </message>
    <message>
        <source>按拍摄时间</source>
        <translation>By time taken</translation>
    </message>
    <message>
        <source>起始编号</source>
        <translation>Start at</translation>
    </message>
    <message>
        <source>位数</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>时间格式</source>
        <translation>Time format</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>示例：%1</source>
        <translation>Example: %1</translation>
    </message>
    <message>
        <source>拍摄地时间</source>
        <translation>Where taken</translation>
    </message>
    <message>
        <source>统一时区</source>
        <translation>One time zone</translation>
    </message>
    <message>
        <source>时间按</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>%1 (本机)</source>
        <translation>%1 (this computer)</translation>
    </message>
    <message>
        <source>有 %1 个文件名的先后与拍摄先后不同：可选“统一时区” %2</source>
        <translation>%1 file names would not follow the order the files were taken in: choose “One time zone” %2</translation>
    </message>
</context>
</TS>
