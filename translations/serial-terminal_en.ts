<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Words</name>
    <message>
        <source>无法写入 %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>原设置文件无法读取，也无法改名移开</source>
        <translation>The settings file could not be read, nor renamed out of the way</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>流控：</source>
        <translation>Flow control: </translation>
    </message>
    <message>
        <source>升起 DTR</source>
        <translation>raise DTR</translation>
    </message>
    <message>
        <source>落下 DTR</source>
        <translation>lower DTR</translation>
    </message>
    <message>
        <source>升起 RTS</source>
        <translation>raise RTS</translation>
    </message>
    <message>
        <source>落下 RTS</source>
        <translation>lower RTS</translation>
    </message>
    <message>
        <source>结束 Break</source>
        <translation>end the Break</translation>
    </message>
    <message>
        <source>发送 Break</source>
        <translation>send a Break</translation>
    </message>
    <message>
        <source>保持 Break</source>
        <translation>Hold Break</translation>
    </message>
    <message>
        <source>此设备没有调制解调器线路</source>
        <translation>This device has no modem lines</translation>
    </message>
    <message>
        <source>无法%1：%2</source>
        <translation>Cannot %1: %2</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>无法读取调制解调器线路：</source>
        <translation>Cannot read the modem lines: </translation>
    </message>
    <message>
        <source>%1（%2）：串口未打开</source>
        <translation>%1 (%2): the port is closed</translation>
    </message>
    <message>
        <source>%1（%2）：%3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>on</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>off</translation>
    </message>
    <message>
        <source>本次打开串口以来收到的线路错误</source>
        <translation>Line errors received since the port was opened</translation>
    </message>
    <message>
        <source>发送 Break (250 ms)</source>
        <translation>Send Break (250 ms)</translation>
    </message>
    <message>
        <source>清除发送</source>
        <translation>Clear To Send</translation>
    </message>
    <message>
        <source>数据设备就绪</source>
        <translation>Data Set Ready</translation>
    </message>
    <message>
        <source>振铃指示</source>
        <translation>Ring Indicator</translation>
    </message>
    <message>
        <source>载波检测</source>
        <translation>Carrier Detect</translation>
    </message>
    <message>
        <source>此设备没有调制解调器线路，无法控制 %1</source>
        <translation>This device has no modem lines; %1 cannot be set</translation>
    </message>
    <message>
        <source>DTR（数据终端就绪）：串口未打开</source>
        <translation>DTR (Data Terminal Ready): the port is closed</translation>
    </message>
    <message>
        <source>RTS（请求发送）：串口未打开</source>
        <translation>RTS (Request To Send): the port is closed</translation>
    </message>
    <message>
        <source>DTR（数据终端就绪）：点击升起或落下</source>
        <translation>DTR (Data Terminal Ready): click to raise or lower</translation>
    </message>
    <message>
        <source>RTS（请求发送）：点击升起或落下</source>
        <translation>RTS (Request To Send): click to raise or lower</translation>
    </message>
    <message>
        <source>流控为 RTS/CTS：RTS 由驱动程序控制，不能手动切换</source>
        <translation>Flow control is RTS/CTS: the driver drives RTS, it cannot be set by hand</translation>
    </message>
    <message>
        <source>发送 250 ms 的 Break</source>
        <translation>Send a 250 ms Break</translation>
    </message>
    <message>
        <source>帧错误 %1  校验错误 %2  溢出 %3  Break %4</source>
        <translation>Framing %1  Parity %2  Overrun %3  Break %4</translation>
    </message>
    <message>
        <source>伪终端</source>
        <translation>pseudo-terminal</translation>
    </message>
    <message>
        <source>（已拔出）</source>
        <translation> (unplugged)</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>输入特定值</source>
        <translation>Custom…</translation>
    </message>
    <message>
        <source>波特率设定有误
 请重新输入</source>
        <translation>The baud rate is not valid
 Please enter it again</translation>
    </message>
    <message>
        <source>无法打开串口 %1
 %2</source>
        <translation>Cannot open the port %1
 %2</translation>
    </message>
    <message>
        <source>没有选择串口：端口列表是空的，请接上设备后再试。</source>
        <translation>No port chosen: the port list is empty. Plug in a device and try again.</translation>
    </message>
    <message>
        <source>没有打开此设备的权限：请把用户加入设备所属的用户组（Debian 上是 dialout），然后重新登录。</source>
        <translation>No permission to open this device: add your user to the group that owns it (dialout on Debian), then log in again.</translation>
    </message>
    <message>
        <source>没有打开此设备的权限：设备属于用户组 %1，请把用户加入该组（sudo adduser $USER %1），然后重新登录。</source>
        <translation>No permission to open this device: it belongs to the group %1. Add your user to that group (sudo adduser $USER %1), then log in again.</translation>
    </message>
    <message>
        <source>%1（进程号 %2）</source>
        <translation>%1 (process %2)</translation>
    </message>
    <message>
        <source>设备正被其他程序使用，请先在那个程序里关闭它。</source>
        <translation>Another program is using the device: close it there first.</translation>
    </message>
    <message>
        <source>设备正被其他程序使用：%1，请先在那个程序里关闭它。</source>
        <translation>Another program is using the device: %1. Close it there first.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>设备不存在，或已被拔出。</source>
        <translation>The device does not exist, or was unplugged.</translation>
    </message>
    <message>
        <source>无法读出设备的设置</source>
        <translation>the device&apos;s settings cannot be read</translation>
    </message>
    <message>
        <source>串口 %1 不接受所选的设置：
 %2（%3）
 串口仍然打开，设备现在的设置是：%4</source>
        <translation>The port %1 does not take the chosen settings:
 %2 (%3)
 The port stays open; the device is now set to: %4</translation>
    </message>
    <message>
        <source>设备不接受波特率 %1</source>
        <translation>The device does not take the baud rate %1</translation>
    </message>
    <message>
        <source>设备不接受 %1 位数据位、%2 校验、%3 位停止位</source>
        <translation>The device does not take %1 data bits, %2 parity, %3 stop bits</translation>
    </message>
    <message>
        <source>1.5 位停止位只能配 5 位数据位，不能配 %1 位</source>
        <translation>1.5 stop bits go with 5 data bits only, not with %1</translation>
    </message>
    <message>
        <source>设备不接受 %1 位数据位配 %2 位停止位</source>
        <translation>The device does not take %1 data bits with %2 stop bits</translation>
    </message>
    <message>
        <source>设备不接受所选的流量控制或控制字符</source>
        <translation>The device does not take the chosen flow control or control characters</translation>
    </message>
    <message>
        <source> STATUS: %1 等待设备重新连接…</source>
        <translation> STATUS: %1 waiting for the device to come back…</translation>
    </message>
    <message>
        <source>（已试 %1 次）</source>
        <translation> (%1 tries)</translation>
    </message>
    <message>
        <source>自动重连</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>开始捕获到文件</source>
        <translation>Start capture to file</translation>
    </message>
    <message>
        <source>停止捕获</source>
        <translation>Stop capture</translation>
    </message>
    <message>
        <source>格式：原始字节</source>
        <translation>Form: raw bytes</translation>
    </message>
    <message>
        <source>格式：与显示相同</source>
        <translation>Form: as shown</translation>
    </message>
    <message>
        <source>文件已被删除或移走（%1）</source>
        <translation>The file was deleted or moved (%1)</translation>
    </message>
    <message>
        <source>文件已被删除或移走，原处现在是另一个文件</source>
        <translation>The file was deleted or moved; another file is in its place now</translation>
    </message>
    <message>
        <source>↓ 有新数据（按 End 回到末尾）</source>
        <translation>↓ New data (End goes to the end)</translation>
    </message>
    <message>
        <source>查找…</source>
        <translation>Find…</translation>
    </message>
    <message>
        <source>当前编码（%1）无法表示“%2”</source>
        <translation>The current encoding (%1) cannot represent “%2”</translation>
    </message>
    <message>
        <source>十六进制，如 0D 0A</source>
        <translation>Hexadecimal, such as 0D 0A</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>找不到“%1”</source>
        <translation>“%1” not found</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>停止显示</source>
        <translation>Pause view</translation>
    </message>
    <message>
        <source>继续显示</source>
        <translation>Resume view</translation>
    </message>
    <message>
        <source>请选择要保存接收数据的目录</source>
        <translation>Choose the folder to save received data in</translation>
    </message>
    <message>
        <source>

	已保存</source>
        <translation>

	saved</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>系统默认</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>时间戳</source>
        <translation>Timestamps</translation>
    </message>
    <message>
        <source>显示发送的数据</source>
        <translation>Show sent data</translation>
    </message>
    <message>
        <source>编码</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>十六进制分包间隔：%1 ms…</source>
        <translation>Hex packet gap: %1 ms…</translation>
    </message>
    <message>
        <source>十六进制分包间隔</source>
        <translation>Hex packet gap</translation>
    </message>
    <message>
        <source>相隔超过此时间（毫秒）的数据另起一行并加时间戳：</source>
        <translation>Data after a pause longer than this (ms) starts a new line with a timestamp:</translation>
    </message>
    <message>
        <source>取消发送文件</source>
        <translation>Cancel file send</translation>
    </message>
    <message>
        <source>发送文件 %1：%2 / %3 字节，剩余约 %4</source>
        <translation>Sending %1: %2 / %3 bytes, about %4 left</translation>
    </message>
    <message>
        <source>（之后还有 %1 个文件）</source>
        <translation> (%1 more files after it)</translation>
    </message>
    <message>
        <source> &lt;a href=&quot;cancel&quot;&gt;取消&lt;/a&gt;</source>
        <translation> &lt;a href=&quot;cancel&quot;&gt;Cancel&lt;/a&gt;</translation>
    </message>
    <message>
        <source>快捷发送 (*.txt);;所有文件 (*)</source>
        <translation>Quick sends (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>快捷发送</source>
        <translation>Quick sends</translation>
    </message>
    <message>
        <source>文本，或十六进制如 01 03 00 00 00 0A</source>
        <translation>Text, or hexadecimal such as 01 03 00 00 00 0A</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>导出快捷发送</source>
        <translation>Export quick sends</translation>
    </message>
    <message>
        <source>导入快捷发送</source>
        <translation>Import quick sends</translation>
    </message>
    <message>
        <source>命令 %1</source>
        <translation>Command %1</translation>
    </message>
    <message>
        <source>无法打开文件 %1：%2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <source>文件 %1 无法导入。%2</source>
        <translation>The file %1 cannot be imported. %2</translation>
    </message>
    <message>
        <source>文件 %1 无法导入。
%2</source>
        <translation>The file %1 cannot be imported.
%2</translation>
    </message>
    <message>
        <source>文件 %1 中有 %2 行无法导入，其余 %3 条命令已导入。
%4</source>
        <translation>%2 lines of the file %1 cannot be imported; the other %3 commands were imported.
%4</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>管理快捷发送…</source>
        <translation>Manage quick sends…</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>快捷发送列表中有 %1 行无法读取，已保留其余 %2 条。
%3
</source>
        <translation>%1 lines of the quick send list cannot be read; the other %2 were kept.
%3
</translation>
    </message>
    <message>
        <source> 原列表已另存为：%1</source>
        <translation> The list as it was is saved as: %1</translation>
    </message>
    <message>
        <source> 原列表无法另存（%1），本次对快捷发送的修改不会保存，以免覆盖它。</source>
        <translation> The list as it was cannot be saved aside (%1): changes to the quick sends in this run will not be saved, so as not to overwrite it.</translation>
    </message>
    <message>
        <source># 快捷发送：类型&lt;TAB&gt;名称&lt;TAB&gt;内容
</source>
        <translation># Quick sends: type&lt;TAB&gt;name&lt;TAB&gt;content
</translation>
    </message>
    <message>
        <source>应为以 Tab 分开的三项：类型、名称、内容</source>
        <translation>expected three fields separated by tabs: type, name, content</translation>
    </message>
    <message>
        <source>类型应为 text 或 hex</source>
        <translation>the type must be text or hex</translation>
    </message>
    <message>
        <source>反斜杠后只能是 \\、\t、\r 或 \n</source>
        <translation>a backslash must be followed by \\, \t, \r or \n</translation>
    </message>
    <message>
        <source>名称为空</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>
……另有 %1 行</source>
        <translation>
… and %1 more lines</translation>
    </message>
    <message>
        <source>行尾：%1</source>
        <translation>Line ending: %1</translation>
    </message>
    <message>
        <source>校验：%1</source>
        <translation>Checksum: %1</translation>
    </message>
    <message>
        <source>Ctrl+↑ / Ctrl+↓：翻看手动发送过的文本（最近 100 条；超过 4 KiB 的文本照常发送，但不存入历史）</source>
        <translation>Ctrl+↑ / Ctrl+↓: walk through the texts sent by hand (the last 100; a text over 4 KiB is sent as usual but not kept)</translation>
    </message>
    <message>
        <source>刚发送的文本超过 4 KiB，未存入历史。
</source>
        <translation>The text just sent is over 4 KiB and was not kept in the history.
</translation>
    </message>
    <message>
        <source>文件没有发送完：%1
 %2 字节中的 %3 字节已交给串口，其余没有发送。
 串口关闭时仍在发送队列中的数据已丢弃。</source>
        <translation>The file was not sent in full: %1
 %3 of %2 bytes were handed to the port; the rest was not sent.
 Data still queued for sending when the port closed was dropped.</translation>
    </message>
    <message>
        <source>跳过 %1 次自动发送</source>
        <translation>Skipped %1 auto sends</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>串口调试终端 V%1</source>
        <translation>Serial Terminal V%1</translation>
    </message>
    <message>
        <source>本版特点：</source>
        <translation>In this version:</translation>
    </message>
    <message>
        <source>    任意波特率，接收数据不丢失</source>
        <translation>    any baud rate; no received byte is lost</translation>
    </message>
    <message>
        <source>一款面向设备开发与测试的串口调试工具：</source>
        <translation>A serial-port tool for developing and testing devices:</translation>
    </message>
    <message>
        <source>    收发文本或十六进制数据，可定时发送，可发送文件</source>
        <translation>    send and receive text or hexadecimal data, send on a timer, send files</translation>
    </message>
    <message>
        <source>仅供学习和测试使用。</source>
        <translation>For learning and testing only.</translation>
    </message>
    <message>
        <source>制作：</source>
        <translation>Made by:</translation>
    </message>
    <message>
        <source>    串口调试终端项目组</source>
        <translation>    the Serial Terminal project</translation>
    </message>
    <message>
        <source>Varnok版串口调试软件V1.3B  任意波特率   </source>
        <translation>Varnok Serial Debugger V1.3B  Any baud rate   </translation>
    </message>
    <message>
        <source>端  口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>接收区</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>清空接收区</source>
        <translation>Clear Rx</translation>
    </message>
    <message>
        <source>十六进制显示</source>
        <translation>Show as hex</translation>
    </message>
    <message>
        <source>自动清空</source>
        <translation>Autoclear</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>更改路径</source>
        <translation>Set folder</translation>
    </message>
    <message>
        <source>自动发送周期</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>十六进制发送</source>
        <translation>Send as hex</translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation>Auto send</translation>
    </message>
    <message>
        <source>清空重填</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送区</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>手动发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>选择发送文件</source>
        <translation>Choose file…</translation>
    </message>
    <message>
        <source>发送文件</source>
        <translation>Send file</translation>
    </message>
    <message>
        <source>还没有选择文件</source>
        <translation>No file chosen yet</translation>
    </message>
    <message>
        <source>计数清零</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>固定窗体</source>
        <translation>Keep the window on top</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>线路</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automation</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>记住窗口位置和大小</source>
        <translation>Remember the window&apos;s place and size</translation>
    </message>
    <message>
        <source> 原文件已改名保存为：%1</source>
        <translation> The file as it was is saved as: %1</translation>
    </message>
    <message>
        <source> 原文件无法改名保存（%1），本次的设置不会保存，以免覆盖它。</source>
        <translation> The file as it was cannot be renamed (%1): settings made in this run will not be saved, so as not to overwrite it.</translation>
    </message>
    <message>
        <source>设置文件无法读取，本次使用默认设置。
</source>
        <translation>The settings file cannot be read; this run uses the defaults.
</translation>
    </message>
    <message>
        <source>设置无法保存：%1</source>
        <translation>Settings cannot be saved: %1</translation>
    </message>
    <message>
        <source>设置文件 %1 无法写入，本次所作的选择在下次启动时不会保留。</source>
        <translation>The settings file %1 cannot be written: the choices made in this run will not be kept for the next start.</translation>
    </message>
    <message>
        <source>连接网络端口</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>正在连接 %1…</source>
        <translation>Connecting to %1…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>连接被拒绝（refused）：这个地址的端口上没有服务在等连接，请检查端口号，以及服务器上的串口服务是否在运行。</source>
        <translation>Connection refused: nothing listens on this port of the host. Check the port number, and that the serial server on the host is running.</translation>
    </message>
    <message>
        <source>找不到主机（no such host）：请检查主机名的拼写和网络的域名设置。</source>
        <translation>No such host: check the host name&apos;s spelling and the network&apos;s name service.</translation>
    </message>
    <message>
        <source>连接超时（timed out）：主机在 5 秒内没有应答，请检查地址、网络和防火墙。</source>
        <translation>Timed out: the host did not answer within 5 seconds. Check the address, the network and the firewall.</translation>
    </message>
    <message>
        <source>无法到达主机（unreachable）：请检查网络连接和地址。</source>
        <translation>Host unreachable: check the network connection and the address.</translation>
    </message>
    <message>
        <source>连接被服务器关闭（closed by the server）：服务器的串口可能正被别的连接使用，或服务器不接受这个连接。</source>
        <translation>Closed by the server: its serial port may be in use by another connection, or the server does not accept this one.</translation>
    </message>
    <message>
        <source>地址无效：应为 rfc2217://主机:端口 或 tcp://主机:端口。</source>
        <translation>Not a valid address: it must be rfc2217://host:port or tcp://host:port.</translation>
    </message>
    <message>
        <source>添加网络端口</source>
        <translation>Add network port</translation>
    </message>
    <message>
        <source>rfc2217://主机:端口：带线路设置的串口服务器（RFC 2217）
tcp://主机:端口：原样收发字节的 TCP 连接
主机可以是主机名、IPv4 地址，或写在方括号里的 IPv6 地址</source>
        <translation>rfc2217://host:port: a serial server with line settings (RFC 2217)
tcp://host:port: a TCP connection that carries bytes as they are
The host may be a host name, an IPv4 address, or an IPv6 address in brackets</translation>
    </message>
    <message>
        <source>例如：机架 3 的开发板</source>
        <translation>For example: board in rack 3</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>地址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>请输入地址，例如 tcp://192.168.1.20:4001</source>
        <translation>Enter an address, such as tcp://192.168.1.20:4001</translation>
    </message>
    <message>
        <source>地址要以 rfc2217:// 或 tcp:// 开头，例如 rfc2217://192.168.1.20:7000</source>
        <translation>The address must start with rfc2217:// or tcp://, such as rfc2217://192.168.1.20:7000</translation>
    </message>
    <message>
        <source>地址无效：应为 rfc2217://主机:端口 或 tcp://主机:端口，端口为 1–65535，IPv6 地址写在方括号里（tcp://[::1]:4001）</source>
        <translation>Not a valid address: it must be rfc2217://host:port or tcp://host:port, the port 1–65535, an IPv6 address in brackets (tcp://[::1]:4001)</translation>
    </message>
    <message>
        <source>添加网络端口…</source>
        <translation>Add network port…</translation>
    </message>
    <message>
        <source>移除网络端口</source>
        <translation>Remove network port</translation>
    </message>
    <message>
        <source>端口列表里已有这个地址</source>
        <translation>This address is in the port list already</translation>
    </message>
    <message>
        <source>端口列表里已有这个地址：%1</source>
        <translation>This address is in the port list already: %1</translation>
    </message>
    <message>
        <source>端口打开时不能移除</source>
        <translation>Cannot be removed while the port is open</translation>
    </message>
    <message>
        <source> STATUS: %1 Port lost: %2，等待重新连接…</source>
        <translation> STATUS: %1 Port lost: %2, waiting to reconnect…</translation>
    </message>
    <message>
        <source>连接已取消</source>
        <translation>Connecting cancelled</translation>
    </message>
    <message>
        <source>%1 后应有 = 和要发送的内容</source>
        <translation>%1 must be followed by = and what to send</translation>
    </message>
    <message>
        <source>一条规则只能有一个回复</source>
        <translation>a rule can have one reply only</translation>
    </message>
    <message>
        <source>回复不是十六进制字节：%1</source>
        <translation>the reply is not hexadecimal bytes: %1</translation>
    </message>
    <message>
        <source>“%1”不是颜色</source>
        <translation>“%1” is not a colour</translation>
    </message>
    <message>
        <source>未知的动作“%1”</source>
        <translation>unknown action “%1”</translation>
    </message>
    <message>
        <source># 应答规则：开关&lt;TAB&gt;名称&lt;TAB&gt;类型&lt;TAB&gt;模式&lt;TAB&gt;动作…
</source>
        <translation># Answer rules: on/off&lt;TAB&gt;name&lt;TAB&gt;type&lt;TAB&gt;pattern&lt;TAB&gt;action…
</translation>
    </message>
    <message>
        <source>应为以 Tab 分开的开关、名称、类型、模式和至少一个动作</source>
        <translation>expected tab-separated fields: on/off, name, type, pattern and at least one action</translation>
    </message>
    <message>
        <source>开关应为 on 或 off</source>
        <translation>the switch must be on or off</translation>
    </message>
    <message>
        <source>类型应为 text、regex 或 hex</source>
        <translation>the type must be text, regex or hex</translation>
    </message>
    <message>
        <source>每行一条规则，各项以 Tab 分开：开关（on/off）、名称、类型（text 文本 / regex 整行表达式 / hex 十六进制，?? 为任意字节）、模式、动作…
动作：reply=文本、reply-hex=十六进制、highlight=颜色、count、beep、capture-start、capture-stop、stop-auto-send。以 # 开头的行为注释。</source>
        <translation>One rule a line, its fields separated by tabs: on/off, name, type (text / regex for a whole line / hex, ?? for any byte), pattern, action…
Actions: reply=text, reply-hex=hexadecimal, highlight=colour, count, beep, capture-start, capture-stop, stop-auto-send. A line starting with # is a comment.</translation>
    </message>
    <message>
        <source>保存的应答规则中有 %1 行无法读取，已保留其余 %2 条；在应答规则中应用后才会覆盖原列表。
%3</source>
        <translation>%1 lines of the saved answer rules cannot be read; the other %2 were kept. The saved list is only overwritten when the rules are applied.
%3</translation>
    </message>
    <message>
        <source>应答规则…</source>
        <translation>Answer rules…</translation>
    </message>
    <message>
        <source>应答规则的匹配次数（自规则上次应用起）</source>
        <translation>How often each answer rule matched (since the rules were last applied)</translation>
    </message>
    <message>
        <source>规则计数：</source>
        <translation>Rule counts: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>应答规则</source>
        <translation>Answer Rules</translation>
    </message>
    <message>
        <source>文件大于 1 MiB，不像%1列表。</source>
        <translation>The file is larger than 1 MiB: it is not a list of %1.</translation>
    </message>
    <message>
        <source>第 %1 行不是 UTF-8 文本；%2文件应以 UTF-8 保存。</source>
        <translation>Line %1 is not UTF-8 text; files of %2 must be saved as UTF-8.</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>导出%1</source>
        <translation>Export %1</translation>
    </message>
    <message>
        <source>文本文件 (*.txt);;所有文件 (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>导入%1</source>
        <translation>Import %1</translation>
    </message>
    <message>
        <source>有 %1 行无法读取，未应用：
%2</source>
        <translation>%1 lines cannot be read; nothing was applied:
%2</translation>
    </message>
    <message>
        <source>文件 %1 中有 %2 行无法导入，其余 %3 项已导入。
%4</source>
        <translation>%2 lines of the file %1 cannot be imported; the other %3 were imported.
%4</translation>
    </message>
    <message>
        <source>十六进制模式为空</source>
        <translation>the hexadecimal pattern is empty</translation>
    </message>
    <message>
        <source>十六进制模式应为成对的数字或 ??</source>
        <translation>a hexadecimal pattern must be pairs of digits or ??</translation>
    </message>
    <message>
        <source>“%1”不是十六进制字节或 ??</source>
        <translation>“%1” is not a hexadecimal byte or ??</translation>
    </message>
    <message>
        <source>文本模式为空</source>
        <translation>the text pattern is empty</translation>
    </message>
    <message>
        <source>表达式为空</source>
        <translation>the expression is empty</translation>
    </message>
    <message>
        <source>表达式有误：%1</source>
        <translation>the expression is wrong: %1</translation>
    </message>
    <message>
        <source>文本“%1”</source>
        <translation>text “%1”</translation>
    </message>
    <message>
        <source>表达式“%1”</source>
        <translation>expression “%1”</translation>
    </message>
    <message>
        <source>字节“%1”</source>
        <translation>bytes “%1”</translation>
    </message>
    <message>
        <source>%1 后应有一项内容</source>
        <translation>%1 must be followed by one field</translation>
    </message>
    <message>
        <source>“%1”不是十六进制字节</source>
        <translation>“%1” is not hexadecimal bytes</translation>
    </message>
    <message>
        <source>wait 后应为 0 到 86400000 之间的毫秒数</source>
        <translation>wait must be followed by milliseconds from 0 to 86400000</translation>
    </message>
    <message>
        <source>expect 后应为类型、模式和超时毫秒数</source>
        <translation>expect must be followed by a type, a pattern and a time-out in milliseconds</translation>
    </message>
    <message>
        <source>超时应为 1 到 86400000 之间的毫秒数</source>
        <translation>the time-out must be milliseconds from 1 to 86400000</translation>
    </message>
    <message>
        <source>%1 后应为 on 或 off</source>
        <translation>%1 must be followed by on or off</translation>
    </message>
    <message>
        <source>break 后没有其他项</source>
        <translation>break takes nothing after it</translation>
    </message>
    <message>
        <source>未知的步骤“%1”</source>
        <translation>unknown step “%1”</translation>
    </message>
    <message>
        <source># 序列：sequence&lt;TAB&gt;名称&lt;TAB&gt;轮数（数字或 forever），其后每行一步
</source>
        <translation># Sequences: sequence&lt;TAB&gt;name&lt;TAB&gt;rounds (a number or forever), then one step a line
</translation>
    </message>
    <message>
        <source>序列“%1”没有步骤</source>
        <translation>the sequence “%1” has no steps</translation>
    </message>
    <message>
        <source>sequence 后应为名称和轮数</source>
        <translation>sequence must be followed by a name and a number of rounds</translation>
    </message>
    <message>
        <source>轮数应为正整数或 forever</source>
        <translation>the rounds must be a positive whole number or forever</translation>
    </message>
    <message>
        <source>所属的序列行无法读取</source>
        <translation>the sequence line it belongs to cannot be read</translation>
    </message>
    <message>
        <source>步骤之前应有 sequence 行</source>
        <translation>a step must come after a sequence line</translation>
    </message>
    <message>
        <source>发送“%1”</source>
        <translation>send “%1”</translation>
    </message>
    <message>
        <source>发送十六进制“%1”</source>
        <translation>send hex “%1”</translation>
    </message>
    <message>
        <source>快捷发送“%1”</source>
        <translation>quick send “%1”</translation>
    </message>
    <message>
        <source>等待 %1 ms</source>
        <translation>wait %1 ms</translation>
    </message>
    <message>
        <source>等待%1</source>
        <translation>wait for %1</translation>
    </message>
    <message>
        <source>第 %1 步（%2）%3</source>
        <translation>step %1 (%2) %3</translation>
    </message>
    <message>
        <source>未能进行：端口未打开</source>
        <translation>could not run: the port is closed</translation>
    </message>
    <message>
        <source>未能进行：没有这个名称的快捷发送</source>
        <translation>could not run: no quick send has this name</translation>
    </message>
    <message>
        <source>在 %1 ms 内未等到</source>
        <translation>got nothing within %1 ms</translation>
    </message>
    <message>
        <source>每个序列以一行 sequence&lt;Tab&gt;名称&lt;Tab&gt;轮数（数字或 forever）开始，其后每行一步，各项以 Tab 分开：
send 文本 · send-hex 十六进制 · quick 快捷发送名称 · wait 毫秒 · expect 类型（text/regex/hex） 模式 超时毫秒 · dtr on/off · rts on/off · break。以 # 开头的行为注释。</source>
        <translation>Each sequence starts with a line sequence&lt;Tab&gt;name&lt;Tab&gt;rounds (a number or forever), then one step a line, its fields separated by tabs:
send text · send-hex hexadecimal · quick quick-send name · wait ms · expect type (text/regex/hex) pattern time-out ms · dtr on/off · rts on/off · break. A line starting with # is a comment.</translation>
    </message>
    <message>
        <source>第 %1 轮（直到停止）</source>
        <translation>round %1 (until stopped)</translation>
    </message>
    <message>
        <source>第 %1/%2 轮</source>
        <translation>round %1/%2</translation>
    </message>
    <message>
        <source>保存的序列中有 %1 行无法读取，已保留其余 %2 个序列。
%3</source>
        <translation>%1 lines of the saved sequences cannot be read; the other %2 sequences were kept.
%3</translation>
    </message>
    <message>
        <source>序列…</source>
        <translation>Sequences…</translation>
    </message>
    <message>
        <source>运行序列</source>
        <translation>Run sequence</translation>
    </message>
    <message>
        <source>停止序列</source>
        <translation>Stop sequence</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>序列“%1”：第 %2/%3 步 %4，%5</source>
        <translation>Sequence “%1”: step %2/%3 %4, %5</translation>
    </message>
    <message>
        <source>序列“%1”已完成</source>
        <translation>Sequence “%1” finished</translation>
    </message>
    <message>
        <source>序列“%1”已停止</source>
        <translation>Sequence “%1” stopped</translation>
    </message>
    <message>
        <source>序列“%1”已停止：%2</source>
        <translation>Sequence “%1” stopped: %2</translation>
    </message>
    <message>
        <source>序列</source>
        <translation>Sequences</translation>
    </message>
    <message>
        <source>绘图</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>单击隐藏或显示这条曲线</source>
        <translation>Click to hide or show this curve</translation>
    </message>
    <message>
        <source>表达式中没有捕获组</source>
        <translation>the expression has no capture group</translation>
    </message>
    <message>
        <source>列%1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>暂停画面，接收照常进行</source>
        <translation>Freeze the picture; receiving goes on</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>横轴</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Line number</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>行</source>
        <translation>lines</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>导出 PNG…</source>
        <translation>Export PNG…</translation>
    </message>
    <message>
        <source>自动缩放</source>
        <translation>Autoscale</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>分隔符</source>
        <translation>Separators</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>分隔符：数值以空格、逗号、分号或制表符分开，name:value 或 name=value 命名曲线</source>
        <translation>Separators: values separated by spaces, commas, semicolons or tabs; name:value or name=value names a curve</translation>
    </message>
    <message>
        <source>每个捕获组一条曲线，如 T=(\S+) H=(\S+)</source>
        <translation>One curve per capture group, such as T=(\S+) H=(\S+)</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>网络端口（RFC 2217）</source>
        <translation>network port (RFC 2217)</translation>
    </message>
    <message>
        <source>网络端口（TCP）</source>
        <translation>network port (TCP)</translation>
    </message>
    <message>
        <source>端口打开时开始记录（重连后接着写同一个文件）</source>
        <translation>Start when the port opens (and go on in the same file after a reconnect)</translation>
    </message>
    <message>
        <source>每天零点换新文件</source>
        <translation>A new file every day at midnight</translation>
    </message>
    <message>
        <source>日志设置</source>
        <translation>Log settings</translation>
    </message>
    <message>
        <source>与保存文件夹相同</source>
        <translation>The same as the save folder</translation>
    </message>
    <message>
        <source>%port 端口，%Y 年，%y 年的后两位，%m 月，%d 日，%H 时，%M 分，%S 秒，%n 序号，%% 百分号</source>
        <translation>%port port, %Y year, %y year&apos;s last two digits, %m month, %d day, %H hour, %M minute, %S second, %n counter, %% percent sign</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>原始字节（只有收到的数据）</source>
        <translation>Raw bytes (received data only)</translation>
    </message>
    <message>
        <source>文本（每行带时间戳，含发送的数据）</source>
        <translation>Text (each line stamped, sent data included)</translation>
    </message>
    <message>
        <source> 个文件</source>
        <translation> files</translation>
    </message>
    <message>
        <source> 天</source>
        <translation> days</translation>
    </message>
    <message>
        <source>文件夹：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>文件名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>文件达到此大小时换新文件：</source>
        <translation>New file at this size:</translation>
    </message>
    <message>
        <source>格式：</source>
        <translation>Form:</translation>
    </message>
    <message>
        <source>最多保留：</source>
        <translation>Keep at most:</translation>
    </message>
    <message>
        <source>最多保留最近：</source>
        <translation>Keep at most the last:</translation>
    </message>
    <message>
        <source>例如：</source>
        <translation>For example: </translation>
    </message>
    <message>
        <source>日志文件夹</source>
        <translation>Log folder</translation>
    </message>
    <message>
        <source>开始记录日志</source>
        <translation>Start log</translation>
    </message>
    <message>
        <source>停止记录日志</source>
        <translation>Stop log</translation>
    </message>
    <message>
        <source>日志设置…</source>
        <translation>Log settings…</translation>
    </message>
    <message>
        <source>打开日志文件夹</source>
        <translation>Open log folder</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>无法打开日志文件夹 %1</source>
        <translation>Cannot open the log folder %1</translation>
    </message>
    <message>
        <source>最后 %1 字节未能写入文件。</source>
        <translation>The last %1 bytes did not reach the file.</translation>
    </message>
    <message>
        <source>捕获</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>已收到的最后 %1 字节未能写入文件。</source>
        <translation>The last %1 bytes received did not reach the file.</translation>
    </message>
    <message>
        <source>%1 %2：%3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation> stopped</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1：无法写入文件 %2
%3
%4 串口和接收区照常工作。</source>
        <translation>%1: cannot write the file %2
%3
%4 The port and the receive area work on as usual.</translation>
    </message>
    <message>
        <source>时间戳显示间隔</source>
        <translation>Timestamps with gaps</translation>
    </message>
    <message>
        <source>ANSI 颜色</source>
        <translation>ANSI colours</translation>
    </message>
    <message>
        <source>终端模式</source>
        <translation>Terminal mode</translation>
    </message>
    <message>
        <source>终端退格键</source>
        <translation>Terminal Backspace</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>要把剪贴板中的 %1 字节发送到端口吗？</source>
        <translation>Send the %1 bytes on the clipboard to the port?</translation>
    </message>
    <message>
        <source>停止脚本</source>
        <translation>Stop script</translation>
    </message>
    <message>
        <source>脚本输出</source>
        <translation>Script output</translation>
    </message>
    <message>
        <source>运行脚本…</source>
        <translation>Run script…</translation>
    </message>
    <message>
        <source>运行脚本</source>
        <translation>Run script</translation>
    </message>
    <message>
        <source>Lua 脚本 (*.lua);;所有文件 (*)</source>
        <translation>Lua scripts (*.lua);;All files (*)</translation>
    </message>
    <message>
        <source>■ %1 已停止</source>
        <translation>■ %1 stopped</translation>
    </message>
    <message>
        <source>无法读取脚本 %1：%2</source>
        <translation>Cannot read the script %1: %2</translation>
    </message>
    <message>
        <source>▶ 运行 %1</source>
        <translation>▶ Running %1</translation>
    </message>
    <message>
        <source>脚本 %1 运行中</source>
        <translation>Script %1 running</translation>
    </message>
    <message>
        <source>脚本 %1 正在停止…</source>
        <translation>Script %1 stopping…</translation>
    </message>
    <message>
        <source>■ %1 已结束</source>
        <translation>■ %1 finished</translation>
    </message>
    <message>
        <source>脚本 %1 已结束</source>
        <translation>Script %1 finished</translation>
    </message>
    <message>
        <source>（%1 ms）</source>
        <translation> (%1 ms)</translation>
    </message>
    <message>
        <source>■ %1 已停止%2</source>
        <translation>■ %1 stopped%2</translation>
    </message>
    <message>
        <source>脚本 %1 已停止</source>
        <translation>Script %1 stopped</translation>
    </message>
    <message>
        <source>✖ 出错：</source>
        <translation>✖ Error: </translation>
    </message>
    <message>
        <source>脚本出错：</source>
        <translation>Script error: </translation>
    </message>
</context>
<context>
    <name>ui::Words</name>
    <message>
        <source>原始 TCP 端口：字节原样收发，波特率、数据位、校验位、停止位和流量控制都不适用</source>
        <translation>Raw TCP port: bytes go as they are; baud rate, data bits, parity, stop bits and flow control do not apply</translation>
    </message>
</context>
</TS>
