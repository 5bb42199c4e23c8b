# The headings help2man writes, and those of CLI11's help, in Simplified Chinese.
s/^\.TH \(.*\) "User Commands"$/.TH \1 "用户命令"/
s/^\.SH NAME$/.SH 名称/
s/^\.SH SYNOPSIS$/.SH 概述/
s/^\.SH DESCRIPTION$/.SH 描述/
s/^\.SH OPTIONS$/.SH 选项/
s/^\.SH FILES$/.SH 文件/
s/^\.SH EXAMPLES$/.SH 示例/
s/^\.SH "SEE ALSO"$/.SH 参见/
s/^\.SS "Positionals:"$/.SS "位置参数:"/
s/^\.SS "Options:"$/.SS "选项:"/
s/^\.SS "Subcommands:"$/.SS "子命令:"/
