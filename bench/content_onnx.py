#!/usr/bin/python3
"""Writes the content check's network as an ONNX model for OpenCV's DNN module to run beside ours.

usage: content_onnx.py MODEL_JSON OUT_ONNX

Reads the TensorFlow.js layers model (model.json and the weights shard it names, uint8 values
dequantised as q * scale + min, tensors in the manifest's order) and writes the same layers at
opset 10, in the forms OpenCV 4.6 imports: Clip with its bounds as attributes, Gemm weights
stored transposed with transB=1. The input is NCHW [1, 3, 224, 224]; the caller transposes.
A ZeroPadding2D feeding a 'valid' convolution becomes that convolution's own (asymmetric) pads.
Needs Debian's python3-onnx and python3-numpy.
"""
import json
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper


def read_weights(model_json, model):
    """The tensors of the manifest by name, dequantised to float32."""
    folder = os.path.dirname(model_json)
    tensors = {}
    for group in model["weightsManifest"]:
        data = b"".join(open(os.path.join(folder, p), "rb").read() for p in group["paths"])
        offset = 0
        for entry in group["weights"]:
            quant = entry["quantization"]
            if quant["dtype"] != "uint8":
                sys.exit("%s: %s is not uint8-quantised" % (model_json, entry["name"]))
            count = int(np.prod(entry["shape"]))
            q = np.frombuffer(data, np.uint8, count, offset).astype(np.float32)
            offset += count
            values = q * np.float32(quant["scale"]) + np.float32(quant["min"])
            tensors[entry["name"]] = values.reshape(entry["shape"])
        if offset != len(data):
            sys.exit("%s: the shard holds %d bytes, the manifest %d"
                     % (model_json, len(data), offset))
    return tensors


class Graph:
    def __init__(self, tensors):
        self.tensors = tensors
        self.nodes = []
        self.initializers = []

    def constant(self, name, array):
        array = np.ascontiguousarray(array, np.float32)
        self.initializers.append(numpy_helper.from_array(array, name))
        return name

    def node(self, op, inputs, output, **attributes):
        self.nodes.append(helper.make_node(op, inputs, [output], name=output, **attributes))
        return output


def conv_pads(config, padding_before):
    """ONNX pads [top, left, bottom, right] of a Keras convolution and a padding layer before it."""
    kh, kw = config["kernel_size"]
    if config["padding"] == "same":
        if config["strides"] != [1, 1]:
            sys.exit("%s: 'same' padding with strides is not handled" % config["name"])
        pads = [(kh - 1) // 2, (kw - 1) // 2, kh // 2, kw // 2]
    else:
        pads = [0, 0, 0, 0]
    if padding_before:
        (top, bottom), (left, right) = padding_before
        pads = [pads[0] + top, pads[1] + left, pads[2] + bottom, pads[3] + right]
    return pads


def convert(model_json):
    model = json.load(open(model_json))
    layers = model["modelTopology"]["model_config"]["config"]["layers"]
    g = Graph(read_weights(model_json, model))
    out = {}  # Keras layer name -> ONNX tensor name
    padded = {}  # ZeroPadding2D layer name -> (its input tensor, its padding)
    for layer in layers:
        kind, config, name = layer["class_name"], layer["config"], layer["name"]
        inputs = [n[0] for n in layer["inbound_nodes"][0]] if layer["inbound_nodes"] else []
        source = out.get(inputs[0]) if inputs else None
        if kind == "InputLayer":
            out[name] = "input"
        elif kind == "ZeroPadding2D":
            padded[name] = (source, config["padding"])
        elif kind in ("Conv2D", "DepthwiseConv2D"):
            padding_before = None
            if inputs[0] in padded:
                if config["padding"] != "valid":
                    sys.exit("%s: padding before a 'same' convolution is not handled" % name)
                source, padding_before = padded[inputs[0]]
            if kind == "Conv2D":
                # [kh, kw, in, out] -> [out, in, kh, kw]
                kernel = g.tensors[name + "/kernel"].transpose(3, 2, 0, 1)
                group = 1
            else:
                k = g.tensors[name + "/depthwise_kernel"]  # [kh,kw,in,multiplier]
                kernel = k.transpose(2, 3, 0, 1).reshape(k.shape[2] * k.shape[3], 1, *k.shape[:2])
                group = k.shape[2]
            conv_inputs = [source, g.constant(name + "/W", kernel)]
            if config["use_bias"]:
                conv_inputs.append(g.constant(name + "/B", g.tensors[name + "/bias"]))
            out[name] = g.node("Conv", conv_inputs, name, kernel_shape=config["kernel_size"],
                               strides=config["strides"], pads=conv_pads(config, padding_before),
                               group=group)
        elif kind == "BatchNormalization":
            params = [g.constant(name + "/" + p, g.tensors[name + "/" + p])
                      for p in ("gamma", "beta", "moving_mean", "moving_variance")]
            out[name] = g.node("BatchNormalization", [source] + params, name,
                               epsilon=config["epsilon"])
        elif kind == "ReLU":
            if config.get("negative_slope", 0) != 0 or config.get("threshold", 0) != 0:
                sys.exit("%s: only ReLU with a cap is handled" % name)
            out[name] = g.node("Clip", [source], name, min=0.0, max=float(config["max_value"]))
        elif kind == "Add":
            out[name] = g.node("Add", [out[i] for i in inputs], name)
        elif kind == "AveragePooling2D":
            out[name] = g.node("AveragePool", [source], name, kernel_shape=config["pool_size"],
                               strides=config["strides"])
        elif kind == "Flatten":
            # The pooled map is 1x1, so channels-last and channels-first orders agree.
            out[name] = g.node("Flatten", [source], name, axis=1)
        elif kind == "Dense":
            weights = g.constant(name + "/W", g.tensors[name + "/kernel"].T)  # stored [out, in]
            bias = g.constant(name + "/B", g.tensors[name + "/bias"])
            product = g.node("Gemm", [source, weights, bias], name + "/gemm", transB=1)
            activation = config["activation"]
            if activation == "relu":
                out[name] = g.node("Relu", [product], name)
            elif activation == "softmax":
                out[name] = g.node("Softmax", [product], name, axis=1)
            elif activation == "linear":
                out[name] = product
            else:
                sys.exit("%s: activation %s is not handled" % (name, activation))
        elif kind == "Dropout":
            out[name] = source  # nothing at inference
        else:
            sys.exit("%s: layer kind %s is not handled" % (name, kind))
    final = out[model["modelTopology"]["model_config"]["config"]["output_layers"][0][0]]
    g.nodes.append(helper.make_node("Identity", [final], ["scores"], name="scores"))
    graph = helper.make_graph(
        g.nodes, "nsfwjs_mobilenet_v2",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, 224, 224])],
        [helper.make_tensor_value_info("scores", TensorProto.FLOAT, [1, 5])], g.initializers)
    onnx_model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 10)],
                                   producer_name="quillane-bench")
    onnx_model.ir_version = 5  # what opset 10 was published with
    onnx.checker.check_model(onnx_model)
    return onnx_model


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: content_onnx.py MODEL_JSON OUT_ONNX")
    model = convert(sys.argv[1])
    # Written aside first, so a stopped run leaves no half file under the final name.
    partial = sys.argv[2] + ".partial"
    onnx.save(model, partial)
    os.replace(partial, sys.argv[2])


if __name__ == "__main__":
    main()
